#pragma once
// A row of the facility or ornament window: grade progress, the bonus the row gives, the cost of
// the next grade, and the level it waits for while locked.
//
// `Look` describes one kind of row (FacRowLook in FacListView.h, OrnRowLook in OrnListView.h):
//   Info             the info the row shows;
//   kOwner           the row's name in the log when a child control is missing;
//   kTitle           the table column with the row's title (a language key);
//   kGoldGuestRows   titles whose bonus line reads "More Golden Guest" instead of the bonus.
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "ui/ListInfoProxy.h"

template <class Look>
class GradedListView : public ListInfoProxy {
 public:
  using Info = typename Look::Info;

  explicit GradedListView(engine::GameObject* row);

  Info* info = nullptr;
  engine::Weak<engine::Text> txtAdd;

  void SetData(Info* data);
  void ClearData();
  void Refresh();
  void RefreshState();
  // Buys the next grade: the window closes and the tip window announces it.
  void Unlock() override;
};
