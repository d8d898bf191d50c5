/*
 * Fills one list row from an ornament and buys that ornament from it. SetData binds and shows the
 * row, ClearData unbinds and hides it, and while nothing is bound Refresh and Unlock return at
 * once.
 */
#include "ui/OrnListView.h"

#include "framework/BigNumber.h"
#include "framework/EngineExt.h"
#include "framework/Util.h"
#include "ui/GradeRowText.h"
#include "ui/WindowKit.h"

OrnListView::OrnListView(engine::GameObject* row) : ListInfoProxy(row) {
  InitCtrl();
  txtAdd.Reset(EngineExt::NeedChildControl<engine::Text>(row, "txtAdd", "OrnListView", "Text"));
}

void OrnListView::SetData(OrnamentInfo* ornament) {
  info = ornament;
  WindowKit::SetActive(go.Get(), true);
  Refresh();
}

void OrnListView::ClearData() {
  info = nullptr;
  WindowKit::SetActive(go.Get(), false);
}

void OrnListView::RefreshState() {
  if (info) state = GradeRowText::StateOf(info->CanBuy(), info->CanUnlock(), info->IsMax());
}

void OrnListView::Refresh() {
  if (!info) return;
  // Must come first, because the button text and sprite below are both chosen from `state`.
  RefreshState();
  const BigNumber cost(static_cast<double>(info->GetCost()));
  RefreshData(info->refOrnament.OrnamentName, info->GetProgress(), cost.ToRoundString(),
              GradeRowText::ButtonText(state, info->unlockLevel), info->refOrnament.UIName, ButtonSprite(state), "");
  Util::SetText(txtAdd.Get(), info->GetDesc(), {GradeRowText::PercentText(info->GetAdd())});
}

void OrnListView::Unlock() {
  if (!info) return;
  // The row may be older than the last change of gold or level: buy only what is still allowed.
  if (!info->CanBuy() || !info->CanUnlock()) {
    // A refused purchase still redraws, so the row catches up with the present gold and level.
    WindowKit::PlaySound("warning");
    Refresh();
    return;
  }
  ListInfoProxy::Unlock();
  info->UnLock();
  // Reads progress, cost and state again, since the purchase may have changed them.
  Refresh();
  WindowKit::Vibrate(VibrateType::Medium);
}
