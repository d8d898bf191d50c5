#pragma once
// An ornament row of the ornament window (see GradedListView).
#include <array>
#include <string_view>

#include "economy/OrnamentInfo.h"
#include "ui/GradedListView.h"

struct OrnRowLook {
  using Info = OrnamentInfo;
  static constexpr const char* kOwner = "OrnListView";
  static constexpr auto kTitle = &RefOrnament::OrnamentName;
  static constexpr std::array<std::string_view, 0> kGoldGuestRows = {};
};

using OrnListView = GradedListView<OrnRowLook>;
