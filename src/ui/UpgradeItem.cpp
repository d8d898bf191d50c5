/*
 * Common behaviour of an upgrade button: it binds the controls, shows a given state, fills the
 * texts and bounces on a tap. It does not work out the state or buy anything; a subclass does
 * that. RefreshState has to come before RefreshDate, because the level text depends on the stored
 * state.
 */
#include "ui/UpgradeItem.h"

#include "framework/EngineExt.h"
#include "framework/ToolMgr.h"
#include "framework/Util.h"

std::string_view EnumName(UpgradeBtnState s) {
  switch (s) {
    case UpgradeBtnState::Lock: return "Lock";
    case UpgradeBtnState::CantUpgrade: return "CantUpgrade";
    case UpgradeBtnState::CanUpgrade: return "CanUpgrade";
    case UpgradeBtnState::Max: return "Max";
  }
  // Reached only by a number cast to the enum that matches none of its values.
  return "Undefined";
}

std::string_view EnumName(TagType t) { return t == TagType::PARK ? "PARK" : "Undefined"; }

namespace {
template <class T>
T* Bind(engine::GameObject* root, std::string_view path) {
  return EngineExt::NeedChildControl<T>(root, path, "UpgradeItem");
}
void Show(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
// Switches the whole object the component sits on, not just the component.
void Show(engine::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}
}  // namespace

void UpgradeBtn::Awake() {
  // InitMsg hooks the button that InitCtrl binds, so the order matters. Both calls are virtual and
  // reach a subclass's version.
  InitCtrl();
  InitMsg();
}

void UpgradeBtn::OnDestroy() {
  ClearMsg();
  DestroyUI();
}

void UpgradeBtn::InitCtrl() {
  engine::GameObject* root = gameObject();
  btnClick.Reset(root->GetComponent<engine::Button>());
  imgBG.Reset(Bind<engine::Image>(root, "imgBG"));
  imgIcon.Reset(Bind<engine::Image>(root, "imgBG/imgIcon"));
  imgCoin.Reset(Bind<engine::Image>(root, "imgBG/txtCost/imgCoin"));
  imgCantBuy.Reset(EngineExt::NeedChildControl<engine::GameObject>(root, "imgBG/imgCantBuy", "UpgradeItem"));
  txtTitle.Reset(Bind<engine::Text>(root, "imgBG/txtTitle"));
  txtDesc.Reset(Bind<engine::Text>(root, "imgBG/txtDesc"));
  txtAdd.Reset(Bind<engine::Text>(root, "imgBG/txtAdd"));
  txtCost.Reset(Bind<engine::Text>(root, "imgBG/txtCost"));
  txtLv.Reset(Bind<engine::Text>(root, "imgBG/txtLv"));
  // Resting size, read before any bounce, to which each bounce returns.
  if (engine::Image* bg = imgBG.Get()) scale = bg->transform().localScale;
}

void UpgradeBtn::InitMsg() {
  // Passing this as the owner lets ClearMsg remove the listener again.
  if (engine::Button* b = btnClick.Get()) b->onClick.AddListener([this] { OnClick(); }, this);
}

void UpgradeBtn::ClearMsg() {
  if (engine::Button* b = btnClick.Get()) b->onClick.RemoveListeners(this);
}

void UpgradeBtn::RefreshState(UpgradeBtnState newState) {
  state = newState;
  // Lock shows the level text alone, CantUpgrade the overlay and the cost, CanUpgrade the cost
  // alone, and Max the overlay and the level text.
  const bool cant = state == UpgradeBtnState::CantUpgrade || state == UpgradeBtnState::Max;
  const bool cost = state == UpgradeBtnState::CantUpgrade || state == UpgradeBtnState::CanUpgrade;
  const bool lv = state == UpgradeBtnState::Lock || state == UpgradeBtnState::Max;
  Show(imgCantBuy.Get(), cant);
  // The coin image lies below txtCost in the layout, so it goes with the cost.
  Show(txtCost.Get(), cost);
  Show(txtLv.Get(), lv);
}

void UpgradeBtn::RefreshDate(const std::string& title, const std::string& icon, const std::string& desc,
                             const std::string& add, const std::string& coin, const std::string& unlockLv) {
  Util::SetText(txtTitle.Get(), title);
  Util::SetText(txtDesc.Get(), desc);
  if (engine::Image* img = imgIcon.Get()) ToolMgr::SetSprite(img, icon, "UI");
  if (engine::Text* t = txtAdd.Get()) t->SetText(add);
  if (engine::Text* t = txtCost.Get()) t->SetText(coin);
  // In state Max the passed level text is ignored.
  if (engine::Text* t = txtLv.Get()) t->SetText(state == UpgradeBtnState::Max ? "MAX" : unlockLv);
}

void UpgradeBtn::OnClick() {
  engine::Image* bg = imgBG.Get();
  if (!bg) return;
  // Ends a bounce still running, so that two sequences do not drive the same scale.
  bounce_.Kill();
  engine::Transform& t = bg->transform();
  bounce_ = engine::Tweens::NewSequence();
  // From a resting size of 1 it grows to 1.1 and returns to 1, a quarter of a second each way.
  bounce_.Append(engine::DOScale(t, scale * 1.1f, 0.25f)).Append(engine::DOScale(t, scale, 0.25f)).SetTarget(bg);
}
