#pragma once
// A facility row of the facility window: grade progress, the bonus the facility gives, the cost of
// the next grade, and the level it waits for while locked.
#include "economy/FacilityInfo.h"
#include "ui/ListInfoProxy.h"

class FacListView : public ListInfoProxy {
 public:
  explicit FacListView(engine::GameObject* row);

  FacilityInfo* info = nullptr;
  engine::Weak<engine::Text> txtAdd;

  void SetData(FacilityInfo* facility);
  void ClearData();
  void Refresh();
  void RefreshState();
  // Buys the next grade: the window closes and the tip window announces it.
  void Unlock() override;
};
