/*
 * Binds the controls of one purchase row, draws them from the texts it is given and turns a tap
 * into the action for the row's state. A derived row calls InitCtrl once its object is known, sets
 * `state`, then calls RefreshData, which reads that state for colours and visibility. Taps use the
 * state of the last refresh, so an override of Unlock has to check again whether the purchase is
 * still allowed.
 */
#include "ui/ListInfoProxy.h"

#include "framework/EngineExt.h"
#include "framework/ToolMgr.h"
#include "framework/Util.h"
#include "refdata/RefLanguage.h"
#include "ui/WindowKit.h"

ListInfoProxy::ListInfoProxy(engine::GameObject* row) : go(row) {}

// The click listener captures this row, so it must leave the button before the row is gone; the
// button is only held weakly and can outlive it.
ListInfoProxy::~ListInfoProxy() { WindowKit::Unhook(button.Get(), this); }

void ListInfoProxy::InitCtrl() {
  engine::GameObject* row = go.Get();
  if (!row) return;
  imgBG.Reset(row->GetComponent<engine::Image>());
  imgIcon.Reset(EngineExt::NeedChildControl<engine::Image>(row, "imgIcon", "ListInfoProxy", "Image"));
  txtTitle.Reset(EngineExt::NeedChildControl<engine::Text>(row, "txtTitle", "ListInfoProxy", "Text"));
  txtDesc.Reset(EngineExt::NeedChildControl<engine::Text>(row, "txtDesc", "ListInfoProxy", "Text"));
  button.Reset(EngineExt::NeedChildControl<engine::Button>(row, "button", "ListInfoProxy", "Button"));
  txtCost.Reset(EngineExt::NeedChildControl<engine::Text>(row, "button/txtCost", "ListInfoProxy", "Text"));
  txtBtnDesc.Reset(EngineExt::NeedChildControl<engine::Text>(row, "button/txtDesc", "ListInfoProxy", "Text"));
  imgCoin.Reset(EngineExt::NeedChildControl<engine::Image>(row, "button/txtCost/imgCoin", "ListInfoProxy", "Image"));
  // Removing this row's earlier listener first keeps a second InitCtrl from making one tap run
  // OnClick twice.
  WindowKit::Unhook(button.Get(), this);
  WindowKit::Hook(button.Get(), this, [this] { OnClick(); });
}

void ListInfoProxy::OnClick() {
  switch (state) {
    case ItemState::LockAndCantBuy:
    case ItemState::LockAndCanBuy: WindowKit::PlaySound("warning"); break;
    case ItemState::CanUnlock: Unlock(); break;
    case ItemState::Ready: Select(); break;
    case ItemState::Select: WindowKit::PlayClick(); break;
  }
}

void ListInfoProxy::Unlock() { WindowKit::PlaySound("cost"); }

void ListInfoProxy::Select() { WindowKit::PlayClick(); }

void ListInfoProxy::RefreshData(const std::string& title, const std::string& desc, const std::string& cost,
                                const std::string& btnDesc, const std::string& icon, const std::string& btnSprite,
                                const std::string& bg) {
  Util::SetText(txtTitle.Get(), title);
  Util::SetText(txtDesc.Get(), desc);
  if (engine::Text* t = txtCost.Get()) t->SetText(cost);
  if (engine::Text* t = txtBtnDesc.Get()) {
    t->SetText(btnDesc);
    t->color = ButtonTextColor(state);
  }
  ToolMgr::SetSprite(imgIcon.Get(), icon);
  if (engine::Button* b = button.Get()) ToolMgr::SetSprite(b->GetComponent<engine::Image>(), btnSprite);
  if (!bg.empty()) ToolMgr::SetSprite(imgBG.Get(), bg);
  // Cost and button text share the button, so one is shown at a time. In LockAndCanBuy the cost
  // appears with the grey coin, in CanUnlock with the coloured one. The coin is a child of txtCost
  // and disappears with it in the other states.
  const bool showCost = state == ItemState::LockAndCanBuy || state == ItemState::CanUnlock;
  WindowKit::SetActive(txtCost.Get(), showCost);
  WindowKit::SetActive(txtBtnDesc.Get(), !showCost);
  ToolMgr::SetSprite(imgCoin.Get(), state == ItemState::CanUnlock ? "icn_currency" : "icn_currency_off");
}

const char* ListInfoProxy::ButtonSprite(ItemState s, const char* readySprite) {
  switch (s) {
    case ItemState::LockAndCantBuy:
    case ItemState::LockAndCanBuy: return "bt_grey";
    case ItemState::CanUnlock: return "bt_green";
    case ItemState::Ready: return readySprite;
    case ItemState::Select: return "bt_get";
  }
  // Reached only by a value outside the enum, which then looks locked.
  return "bt_grey";
}

engine::Color ListInfoProxy::ButtonTextColor(ItemState s) {
  const bool grey = s == ItemState::LockAndCantBuy || s == ItemState::LockAndCanBuy;
  return ToolMgr::HtmlToColor(grey ? kGreyText : kWhiteText);
}

std::string ListInfoProxy::LevelText(int level) { return RefLanguage::GetValueParam("Lv.{0}", {level}); }
