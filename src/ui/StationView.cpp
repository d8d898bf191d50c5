/*
 * Shows one upgrade kind of a station record and buys its next level. The kind is set at
 * construction, while SetData can swap the record or, with null, hide the row. Refresh derives the
 * state and paints it; Unlock asks the record again before it levels up, because the painted state
 * may be old.
 */
#include "ui/StationView.h"

#include "framework/BigNumber.h"
#include "refdata/RefLanguage.h"
#include "ui/WindowKit.h"

StationView::StationView(engine::GameObject* row, StationType type) : ListInfoProxy(row), upgrade(type) {
  InitCtrl();
  // The resting size is read once, before any bounce; reading it during one would make the button
  // grow with quick taps.
  if (engine::Button* b = button.Get()) btnScale = b->transform().localScale;
}

void StationView::SetData(StationInfo* stations) {
  info = stations;
  WindowKit::SetActive(go.Get(), stations != nullptr);
  Refresh();
}

void StationView::RefreshState() {
  if (!info) return;
  // The top level is tested first: Ready here means nothing is left to buy, and the button says
  // "Max".
  if (info->IsMax(upgrade))
    state = ItemState::Ready;
  else
    state = info->CanLvUp(upgrade) ? ItemState::CanUnlock : ItemState::LockAndCanBuy;
}

void StationView::Refresh() {
  if (!info) return;
  RefreshState();
  const std::string name(EnumName(upgrade));
  const BigNumber cost = info->GetCost(upgrade);
  const std::string btnDesc = state == ItemState::Ready ? RefLanguage::GetValue("Max") : std::string();
  RefreshData(name, info->GetProgress(upgrade), cost.ToRoundString(), btnDesc, name, ButtonSprite(state), "");
}

void StationView::OnClick() {
  ListInfoProxy::OnClick();
  engine::Button* b = button.Get();
  if (!b) return;
  tweener.Kill();
  engine::Transform& t = b->transform();
  t.localScale = btnScale * kBounceScale;
  tweener = engine::DOScale(t, btnScale, kBounceTime).SetUpdate(true);
}

void StationView::Unlock() {
  if (!info) return;
  if (!info->CanLvUp(upgrade)) {
    WindowKit::PlaySound("warning");
    Refresh();
    return;
  }
  ListInfoProxy::Unlock();
  info->LvUp(upgrade);
  Refresh();
  WindowKit::Vibrate(VibrateType::Medium);
}
