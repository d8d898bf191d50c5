#pragma once
// A station upgrade row of the station window (one per StationType): level progress, the cost of
// the next level, and a bounce of the button on every tap.
#include "economy/StationInfo.h"
#include "engine/Tween.h"
#include "ui/ListInfoProxy.h"

class StationView : public ListInfoProxy {
 public:
  static constexpr float kBounceScale = 1.2f;
  static constexpr float kBounceTime = 0.5f;

  StationView(engine::GameObject* row, StationType type);

  StationType upgrade;
  StationInfo* info = nullptr;
  engine::Tweener tweener;
  engine::Vec3 btnScale{1, 1, 1};

  // Stores the city's station upgrades, shows the row and refreshes it.
  void SetData(StationInfo* stations);
  void Refresh();
  void RefreshState();
  // The state's action, then the button bounces from 1.2 times its size back.
  void OnClick() override;
  // Buys one level; the window stays open.
  void Unlock() override;
};
