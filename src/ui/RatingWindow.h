#pragma once
// A two-step prompt: "do you like the game?", then "will you rate it 5 stars?". The second yes
// saves "HasRating". Nothing in the game opens it yet.
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/BaseWindow.h"

class RatingWindow : public BaseWindowWrapper<RatingWindow> {
  ZR_COMPONENT(RatingWindow)
 public:
  engine::Weak<engine::Text> txtDesc;
  engine::Weak<engine::Button> btnYes;
  engine::Weak<engine::Button> btnClose;
  bool like = false;

  void InitCtrl() override;
  void OnPreOpen() override;
  void InitMsg() override;
  void ClearMsg() override;
  void OnYesClick();
  void OnCloseClick();
};
