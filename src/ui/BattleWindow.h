#pragma once
// The window of the Battle game state. It has nothing to show: every hook keeps the base's empty
// behaviour.
#include "framework/BaseWindow.h"

class BattleWindow : public BaseWindowWrapper<BattleWindow> {
  ZR_COMPONENT(BattleWindow)
};
