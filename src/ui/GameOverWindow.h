#pragma once
// A window kept for a game-over screen; nothing in the game opens it and it has no behaviour of its
// own.
#include "framework/BaseWindow.h"

class GameOverWindow : public BaseWindowWrapper<GameOverWindow> {
  ZR_COMPONENT(GameOverWindow)
};
