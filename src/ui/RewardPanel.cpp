/*
 * Binds the shared reward controls and moves the collect button between disabled and usable.
 * DisableCollect turns it off on a press; a refused ad, or the check in KeepCollectUsable, brings
 * it back through RestoreCollect. The check depends on adPending, which is read but not set here.
 */
#include "ui/RewardPanel.h"

#include "framework/EngineExt.h"
#include "framework/ToolMgr.h"
#include "framework/Util.h"
#include "framework/WindowMgr.h"
#include "ui/TipWindow.h"
#include "ui/WindowKit.h"

void RewardPanel::Bind(engine::GameObject* root) {
  root_.Reset(root);
  btnClose.Reset(
      EngineExt::NeedChildControl<engine::Button>(root, "offlineearnings/btnClose", "RewardPanel", "Button"));
  btnAD.Reset(EngineExt::NeedChildControl<engine::Button>(root, "offlineearnings/bt_collect", "RewardPanel", "Button"));
  txtCoin.Reset(EngineExt::NeedChildControl<engine::Text>(root, "offlineearnings/txtCoin", "RewardPanel", "Text"));
  txtTitle.Reset(EngineExt::NeedChildControl<engine::Text>(root, "offlineearnings/txtTitle", "RewardPanel", "Text"));
  imgIcon.Reset(EngineExt::NeedChildControl<engine::Image>(root, "offlineearnings/imgIcon", "RewardPanel", "Image"));
  // Comes after btnClose is found, since the delay works on that button.
  closeDelay.Bind(btnClose.Get());
}

engine::GameObject* RewardPanel::Child(const char* path) const {
  engine::GameObject* root = root_.Get();
  return root ? root->Find(path) : nullptr;
}

void RewardPanel::Show(const std::string& title, const std::string& reward) {
  Util::SetText(txtCoin.Get(), "+" + reward);
  Util::SetText(txtTitle.Get(), title);
}

void RewardPanel::AdRefused(bool showTip) {
  // The button is restored before the tip opens; adPending stays as it was.
  RestoreCollect(showTip);
  WindowMgr::Instance().OpenWindow("TipWindow",
                                   MsgArgs::Of(static_cast<int>(TipType::AdNotReady), std::string("icn_ad")));
}

void RewardPanel::RestoreCollect(bool showTip) {
  engine::Button* b = btnAD.Get();
  if (!b) return;
  if (showTip) WindowKit::SetActive(b->gameObject()->Find("imgTip"), true);
  ToolMgr::SetSprite(b->GetComponent<engine::Image>(), "bt_yellow");
  // A button without an animator skips this and is still enabled below.
  if (auto* anim = b->GetComponent<engine::Animator>()) {
    anim->Rebind();
    anim->SetEnabled(true);
  }
  b->SetInteractable(true);
}

void RewardPanel::KeepCollectUsable(bool showTip) {
  engine::Button* b = btnAD.Get();
  // With adPending true a disabled button is left alone; otherwise the next call would undo
  // DisableCollect.
  if (b && !b->interactable() && !adPending) RestoreCollect(showTip);
}

void RewardPanel::DisableCollect() {
  if (engine::Button* b = btnAD.Get()) b->SetInteractable(false);
}
