#pragma once
// One facility row in one city (saved "<city>_FacilityGradeKey_<index>"). Its level requirement is
// worked out when the lists are built, so a purchase leaves it as it was until the next start.
#include <optional>

#include "economy/GradedInfo.h"
#include "refdata/RefFacility.h"

struct FacilityKind {
  using Row = RefFacility;
  using Type = FacType;
  using Upgrade = FacUpgrade;
  struct Fields {
    RefFacility refFacility;
  };
  static constexpr auto kRow = &Fields::refFacility;
  static constexpr auto kType = &RefFacility::FacType;
  static constexpr auto kUpgrade = &RefFacility::FacUpgrade;

  static constexpr const char* GRADE_KEY = "_FacilityGradeKey_";
  using Share = double;
  static constexpr Share kSharePerGrade = 0.05;
  static constexpr UpgradeText<FacUpgrade> kDescs[] = {{FacUpgrade::Ticket, "+ {0} Price"},
                                                       {FacUpgrade::Bridge, "New route"}};
  static constexpr std::optional<FacType> kBuiltFromStart = FacType::BusStop;  // the bus stop always exists
  static constexpr bool kNeedAfterPurchase = false;
  static constexpr const char* kWindow = "FacilityWindow";
  static constexpr int kTipType = 3;  // the tip window's `FacilityUnlock` tip type
};

using FacilityInfo = GradedInfo<FacilityKind>;
