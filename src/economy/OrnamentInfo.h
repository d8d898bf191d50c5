#pragma once
// One ornament row in one city (saved "<city>_OrnamentGradeKey_<index>"). Its level requirement is
// worked out again after every purchase.
#include <optional>

#include "economy/GradedInfo.h"
#include "refdata/RefOrnament.h"

struct OrnamentKind {
  using Row = RefOrnament;
  using Type = OrnType;
  using Upgrade = OrnUpgrade;
  struct Fields {
    RefOrnament refOrnament;
  };
  static constexpr auto kRow = &Fields::refOrnament;
  static constexpr auto kType = &RefOrnament::OrnType;
  static constexpr auto kUpgrade = &RefOrnament::OrnUpgrade;

  static constexpr const char* GRADE_KEY = "_OrnamentGradeKey_";
  using Share = float;  // an ornament's share is worked out in single precision
  static constexpr Share kSharePerGrade = 0.02f;
  static constexpr UpgradeText<OrnUpgrade> kDescs[] = {{OrnUpgrade::Ticket, "+ {0} Price"}};
  static constexpr std::optional<OrnType> kBuiltFromStart{};
  static constexpr bool kNeedAfterPurchase = true;
  static constexpr const char* kWindow = "OrnamentWindow";
  static constexpr int kTipType = 2;  // the tip window's `OrnamentUnlock` tip type
};

using OrnamentInfo = GradedInfo<OrnamentKind>;
