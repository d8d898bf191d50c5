/*
 * Counts a shown amount upwards: SetTarget either jumps to a private copy or follows the caller's
 * number, and Update then steps curValue and redraws.
 */
#include "framework/BigNumAnimText.h"

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/ui/UIJson.h"

ZR_REGISTER_COMPONENT(BigNumAnimText)

void BigNumAnimText::Deserialize(const nlohmann::json& fields) {
  engine::Text::Deserialize(fields);
  engine::uijson::ReadString(fields, "headStr", headStr);
}

void BigNumAnimText::SetHeadStr(std::string _headStr) { headStr = std::move(_headStr); }

void BigNumAnimText::SetTarget(const BigNumber& _targetValue) {
  if (curValue >= _targetValue || (_targetValue - curValue) <= BigNumber(static_cast<double>(skipNumLimit)) ||
      skipAnim) {
    lastValue.SetNumber(_targetValue);
    curValue.SetNumber(_targetValue);
    ownTarget_.SetNumber(_targetValue);
    // From here targetValue() returns the copy, so later changes to the caller's number no longer
    // show.
    followed_ = nullptr;
    skipAnim = false;
    Redraw();
    return;
  }
  lastValue.SetNumber(curValue);
  followed_ = &_targetValue;
}

void BigNumAnimText::Update() {
  const BigNumber& target = targetValue();
  if (curValue >= target || skipAnim) {
    curValue.SetNumber(target);
  } else {
    // The step depends on the target, not the gap: 0 to 1000 at 0.05 adds 50 per frame.
    curValue = curValue + target * showMoneyAddLerpRatio;
    if (curValue > target) curValue.SetNumber(target);
  }
  Redraw();
}

// Update doesn't clear this flag; the next SetTarget does.
void BigNumAnimText::OnDisable() { skipAnim = true; }

void BigNumAnimText::Redraw() { SetText(headStr + curValue.ToString()); }
