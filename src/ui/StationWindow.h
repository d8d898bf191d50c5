#pragma once
// The station upgrades of the current city, one row per upgrade kind.
// Controls and refresh: see ListWindow ("station/bt_close", "station/plane/sr/list/prefab",
// "station/plane/sr/list").
#include "ui/ListWindow.h"
#include "ui/StationView.h"

class StationWindow : public ListWindow<StationWindow, StationView> {
  ZR_COMPONENT(StationWindow)
 public:
  static constexpr const char* kPanel = "station";
  static constexpr const char* kRowName = "prefab";

  void RefreshList();
};
