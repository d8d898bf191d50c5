#pragma once
// An ornament row of the ornament window: grade progress, the bonus the ornament gives, the cost
// of the next grade, and the level it waits for while locked.
#include "economy/OrnamentInfo.h"
#include "ui/ListInfoProxy.h"

class OrnListView : public ListInfoProxy {
 public:
  explicit OrnListView(engine::GameObject* row);

  OrnamentInfo* info = nullptr;
  engine::Weak<engine::Text> txtAdd;

  void SetData(OrnamentInfo* ornament);
  void ClearData();
  void Refresh();
  void RefreshState();
  // Buys the next grade: the window closes and the tip window announces it.
  void Unlock() override;
};
