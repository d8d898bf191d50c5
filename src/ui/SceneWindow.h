#pragma once
// The city list: every city in list order, to buy or travel to.
// Controls and refresh: see ListWindow ("cities/bt_close", "cities/plane/sr/list/scene",
// "cities/plane/sr/list").
#include "ui/ListWindow.h"
#include "ui/SceneListView.h"

class SceneWindow : public ListWindow<SceneWindow, SceneListView> {
  ZR_COMPONENT(SceneWindow)
 public:
  static constexpr const char* kPanel = "cities";
  static constexpr const char* kRowName = "scene";

  // The row template of this window is called "scene".
  engine::Weak<engine::GameObject>& scene = prefab;

  void RefreshList();
};
