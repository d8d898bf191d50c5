/*
 * Fills one facility row from its FacilityInfo and handles the purchase on it. SetData shows the
 * row and ClearData hides it; in between, Refresh derives the state first, because the button's
 * text and sprite depend on it.
 */
#include "ui/FacListView.h"

#include "framework/BigNumber.h"
#include "framework/EngineExt.h"
#include "framework/Util.h"
#include "ui/GradeRowText.h"
#include "ui/WindowKit.h"

FacListView::FacListView(engine::GameObject* row) : ListInfoProxy(row) {
  InitCtrl();
  txtAdd.Reset(EngineExt::NeedChildControl<engine::Text>(row, "txtAdd", "FacListView", "Text"));
}

void FacListView::SetData(FacilityInfo* facility) {
  info = facility;
  WindowKit::SetActive(go.Get(), true);
  Refresh();
}

// Without an info, Refresh and Unlock do nothing.
void FacListView::ClearData() {
  info = nullptr;
  WindowKit::SetActive(go.Get(), false);
}

void FacListView::RefreshState() {
  // CanBuy serves as the level condition and CanUnlock as the affordable one; the highest grade
  // overrides both.
  if (info) state = GradeRowText::StateOf(info->CanBuy(), info->CanUnlock(), info->IsMax());
}

void FacListView::Refresh() {
  if (!info) return;
  RefreshState();
  const BigNumber cost(static_cast<double>(info->GetCost()));
  RefreshData(info->refFacility.FacilityName, info->GetProgress(), cost.ToRoundString(),
              GradeRowText::ButtonText(state, info->unlockLevel), info->refFacility.UIName, ButtonSprite(state), "");
  const std::string& name = info->refFacility.FacilityName;
  if (name == "FastFood" || name == "Donut")
    Util::SetText(txtAdd.Get(), "More Golden Guest");
  else
    Util::SetText(txtAdd.Get(), info->GetDesc(), {GradeRowText::PercentText(info->GetAdd())});
}

void FacListView::Unlock() {
  if (!info) return;
  // The row may be older than the last change of gold or level: buy only what is still allowed.
  if (!info->CanBuy() || !info->CanUnlock()) {
    // A refused purchase still redraws the row, so it shows the current state.
    WindowKit::PlaySound("warning");
    Refresh();
    return;
  }
  ListInfoProxy::Unlock();
  info->UnLock();
  // Redrawn after the purchase, since cost, progress and state may have changed.
  Refresh();
  WindowKit::Vibrate(VibrateType::Medium);
}
