#pragma once
// The ornaments of the current city, in table order.
// Controls and refresh: see ListWindow ("ornaments/bt_close", "ornaments/plane/sr/list/prefab",
// "ornaments/plane/sr/list").
#include "ui/ListWindow.h"
#include "ui/OrnListView.h"

class OrnamentWindow : public ListWindow<OrnamentWindow, OrnListView> {
  ZR_COMPONENT(OrnamentWindow)
 public:
  static constexpr const char* kPanel = "ornaments";
  static constexpr const char* kRowName = "prefab";

  void RefreshList();
};
