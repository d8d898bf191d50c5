#include "ui/GradeRowText.h"

#include <cmath>
#include <fmt/format.h>

#include "refdata/RefLanguage.h"

std::string GradeRowText::PercentText(float share) {
  // Two decimals of a per cent at most; the single-precision share would show its rounding noise.
  const double percent = std::round(static_cast<double>(share) * 10000.0) / 100.0;
  return fmt::format("{:g}%", percent);
}

ItemState GradeRowText::StateOf(bool levelAllows, bool affordable, bool atMax) {
  if (atMax) return ItemState::Ready;
  if (!levelAllows) return ItemState::LockAndCantBuy;
  return affordable ? ItemState::CanUnlock : ItemState::LockAndCanBuy;
}

std::string GradeRowText::ButtonText(ItemState state, int unlockLevel) {
  if (state == ItemState::LockAndCantBuy) return ListInfoProxy::LevelText(unlockLevel);
  if (state == ItemState::Ready) return RefLanguage::GetValue("Max");
  return {};
}
