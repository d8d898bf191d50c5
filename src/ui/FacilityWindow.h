#pragma once
// The facilities of the current city, in table order.
// Controls and refresh: see ListWindow ("facilities/bt_close", "facilities/plane/sr/list/prefab",
// "facilities/plane/sr/list").
#include "ui/ListWindow.h"
#include "ui/FacListView.h"

class FacilityWindow : public ListWindow<FacilityWindow, FacListView> {
  ZR_COMPONENT(FacilityWindow)
 public:
  static constexpr const char* kPanel = "facilities";
  static constexpr const char* kRowName = "prefab";

  void RefreshList();
};
