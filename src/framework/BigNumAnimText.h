#pragma once
// A text widget that shows a BigNumber counting up towards a target: each frame it adds a fixed
// fraction of the target until it reaches it. Small differences, decreases and the first target
// after the widget was hidden are shown at once.
//
// An animated SetTarget follows the caller's own instance (the gold balance, for instance), so a
// later change of that instance moves the goal without another call; that instance must outlive
// the widget or the next SetTarget. Temporaries are refused at compile time for that reason.
#include <string>

#include "engine/ui/Text.h"
#include "framework/BigNumber.h"

class BigNumAnimText : public engine::Text {
  ZR_COMPONENT(BigNumAnimText)
 public:
  std::string headStr;                  // put before the number
  double showMoneyAddLerpRatio = 0.05;  // fraction of the target added per frame
  float curAnimTime = 0;                // kept, not used by the animation
  BigNumber curValue;                   // shown now
  BigNumber showValue;                  // kept, not used
  BigNumber lastValue;                  // shown when the current animation started
  bool skipAnim = true;                 // the next SetTarget jumps
  int skipNumLimit = 3;                 // differences up to this are not animated

  // Reads the text fields and "headStr".
  void Deserialize(const nlohmann::json& fields) override;

  void SetHeadStr(std::string _headStr);
  void SetTarget(const BigNumber& _targetValue);
  void SetTarget(BigNumber&&) = delete;
  // The value counted towards: the caller's instance while following one, else a copy.
  const BigNumber& targetValue() const { return followed_ ? *followed_ : ownTarget_; }
  bool followsCaller() const { return followed_ != nullptr; }

  void Update() override;
  void OnDisable() override;

 private:
  void Redraw();

  BigNumber ownTarget_;
  const BigNumber* followed_ = nullptr;
};
