#pragma once
// A window kept for a pause screen; nothing in the game opens it and it has no behaviour of its own.
#include "framework/BaseWindow.h"

class PauseWindow : public BaseWindowWrapper<PauseWindow> {
  ZR_COMPONENT(PauseWindow)
};
