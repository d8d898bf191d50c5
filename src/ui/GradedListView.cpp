/*
 * Shows one info in a purchase row and buys its next grade on a tap. SetData stores the info and
 * shows the row, and Refresh then derives the state before anything else, because the button text,
 * the sprite and the cost's visibility depend on it. Without an info, refreshing and buying do
 * nothing.
 */
#include "ui/GradedListView.h"

#include "framework/BigNumber.h"
#include "framework/EngineExt.h"
#include "framework/Util.h"
#include "ui/FacListView.h"
#include "ui/GradeRowText.h"
#include "ui/OrnListView.h"
#include "ui/WindowKit.h"

template <class Look>
GradedListView<Look>::GradedListView(engine::GameObject* row) : ListInfoProxy(row) {
  InitCtrl();
  txtAdd.Reset(EngineExt::NeedChildControl<engine::Text>(row, "txtAdd", Look::kOwner, "Text"));
}

template <class Look>
void GradedListView<Look>::SetData(Info* data) {
  info = data;
  WindowKit::SetActive(go.Get(), true);
  Refresh();
}

template <class Look>
void GradedListView<Look>::ClearData() {
  info = nullptr;
  WindowKit::SetActive(go.Get(), false);
}

template <class Look>
void GradedListView<Look>::RefreshState() {
  if (info) state = GradeRowText::StateOf(info->CanBuy(), info->CanUnlock(), info->IsMax());
}

template <class Look>
void GradedListView<Look>::Refresh() {
  if (!info) return;
  RefreshState();
  const BigNumber cost = info->GetCost();
  const std::string& title = info->row().*Look::kTitle;
  RefreshData(title, info->GetProgress(), cost.ToRoundString(), GradeRowText::ButtonText(state, info->unlockLevel),
              info->row().UIName, ButtonSprite(state), "");
  // A title on the Look's list gets the fixed line and returns early, so the percentage text below
  // does not overwrite it.
  for (std::string_view goldGuest : Look::kGoldGuestRows)
    if (title == goldGuest) {
      Util::SetText(txtAdd.Get(), "More Golden Guest");
      return;
    }
  Util::SetText(txtAdd.Get(), info->GetDesc(), {GradeRowText::PercentText(info->GetAdd())});
}

template <class Look>
void GradedListView<Look>::Unlock() {
  if (!info) return;
  // The row may be older than the last change of gold or level: buy only what is still allowed.
  if (!info->CanBuy() || !info->CanUnlock()) {
    WindowKit::PlaySound("warning");
    Refresh();
    return;
  }
  // The base call only plays the cost sound. The purchase is info->UnLock(), and it must come
  // before Refresh so that the row reads the cost and state that follow from it.
  ListInfoProxy::Unlock();
  info->UnLock();
  Refresh();
  WindowKit::Vibrate(VibrateType::Medium);
}

template class GradedListView<FacRowLook>;
template class GradedListView<OrnRowLook>;
