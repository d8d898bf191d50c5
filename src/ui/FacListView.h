#pragma once
// A facility row of the facility window (see GradedListView).
#include <array>
#include <string_view>

#include "economy/FacilityInfo.h"
#include "ui/GradedListView.h"

struct FacRowLook {
  using Info = FacilityInfo;
  static constexpr const char* kOwner = "FacListView";
  static constexpr auto kTitle = &RefFacility::FacilityName;
  // The food stands bring gold passengers more often rather than a share of the ticket.
  static constexpr std::array<std::string_view, 2> kGoldGuestRows = {"FastFood", "Donut"};
};

using FacListView = GradedListView<FacRowLook>;
