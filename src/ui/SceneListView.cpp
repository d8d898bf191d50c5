/*
 * Turns one city's record into the look and the actions of a list row. RefreshState derives the
 * row state from the record, Refresh maps that state to texts and sprites, and Unlock and Select
 * act on the city. SetData binds a city and ClearData releases it; without one, the drawing and
 * buying methods return at once.
 */
#include "ui/SceneListView.h"

#include "city/SceneMgr.h"
#include "economy/CurrencyMgr.h"
#include "framework/BigNumber.h"
#include "framework/WindowMgr.h"
#include "refdata/RefLanguage.h"
#include "ui/WindowKit.h"

SceneListView::SceneListView(engine::GameObject* row) : ListInfoProxy(row) { InitCtrl(); }

void SceneListView::SetData(SceneInfo* city) {
  info = city;
  WindowKit::SetActive(go.Get(), true);
  Refresh();
}

void SceneListView::ClearData() {
  info = nullptr;
  WindowKit::SetActive(go.Get(), false);
}

void SceneListView::RefreshState() {
  if (!info) return;
  // Ownership is tested first, so a bought city never shows as locked, whatever CanBuy says.
  if (info->IsUnlock()) {
    state = SceneMgr::Instance().IsThisScene(info->Index()) ? ItemState::Select : ItemState::Ready;
  } else if (!info->CanBuy()) {
    state = ItemState::LockAndCantBuy;
  } else {
    state = info->CanUnlock() ? ItemState::CanUnlock : ItemState::LockAndCanBuy;
  }
}

void SceneListView::Refresh() {
  if (!info) return;
  RefreshState();
  const bool locked = state == ItemState::LockAndCantBuy;
  WindowKit::SetActive(imgIcon.Get(), !locked);
  // Stays empty for CanUnlock and LockAndCanBuy, the two states in which the city is shown but not
  // yet bought.
  std::string btnDesc;
  if (locked)
    btnDesc = LevelText(info->unlockLevel);
  else if (state == ItemState::Ready)
    btnDesc = RefLanguage::GetValue("Ready");
  else if (state == ItemState::Select)
    btnDesc = RefLanguage::GetValue("Current");  // the city on screen
  const BigNumber cost(static_cast<double>(info->refScene.Cost));
  RefreshData(locked ? "???" : info->refScene.Desc, "", cost.ToRoundString(), btnDesc, info->refScene.UIName,
              ButtonSprite(state, "bt_yellow"), locked ? "lock_container_cities" : "container_cities");
}

void SceneListView::Unlock() {
  if (!info) return;
  // The row may be older than the last change of gold or level: buy only what is still allowed.
  if (info->IsUnlock() || !info->CanBuy() || !info->CanUnlock()) {
    WindowKit::PlaySound("warning");
    // Redraws so that the row shows the state that caused the refusal.
    Refresh();
    return;
  }
  ListInfoProxy::Unlock();
  info->UnLock();
  WindowKit::Vibrate(VibrateType::Medium);
}

void SceneListView::Select() {
  ListInfoProxy::Select();
  if (!info) return;
  SceneMgr::Instance().ChangeScene(info->Index());
  // IsThisScene decides between Ready and Select, so the state is worked out again after the
  // change.
  Refresh();
  WindowMgr::Instance().CloseWindow("SceneWindow");
}
