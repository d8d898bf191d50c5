/*
 * Presents one shop card and passes its id on to the confirmation or history window. Opening
 * unpacks the arguments, Show keeps a copy of the card in `task` and redraws everything from it,
 * and AddLine adds a row for each requirement. An empty `task` means that no card was received,
 * which is why the click handlers test it.
 */
#include "sdk/CashRedeem.h"

#include <fmt/format.h>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "framework/EngineExt.h"
#include "framework/LocalAssetMgr.h"
#include "framework/WindowMgr.h"
#include "sdk/ExtendBaseShopItem.h"
#include "sdk/SdkWindowKit.h"

namespace Vuxa {

ZR_REGISTER_COMPONENT(CashRedeem)

void CashRedeem::InitCtrl() {
  engine::GameObject* root = gameObject();
  taskItem.Reset(EngineExt::NeedChildControl<engine::GameObject>(root, "taskItem", "CashRedeem", "object"));
  imgLogo.Reset(EngineExt::NeedChildControl<engine::Image>(root, "bg/imgLogo", "CashRedeem", "Image"));
  txtCost.Reset(EngineExt::NeedChildControl<engine::Text>(root, "bg/imgLogo/txtCost", "CashRedeem", "Text"));
  btnHistory.Reset(EngineExt::NeedChildControl<engine::Button>(root, "bg/btnHistory", "CashRedeem", "Button"));
  btnRedeem.Reset(EngineExt::NeedChildControl<engine::Button>(root, "bg/btnRedeem", "CashRedeem", "Button"));
  btnClose.Reset(EngineExt::NeedChildControl<engine::Button>(root, "bg/btnClose", "CashRedeem", "Button"));
  content.Reset(
      EngineExt::NeedChildControl<engine::GameObject>(root, "bg/scrList/Viewport/Content", "CashRedeem", "object"));
  txtTipNewbee.Reset(EngineExt::NeedChildControl<engine::GameObject>(root, "bg/txtTip_newbee", "CashRedeem", "object"));
  // The row template stays hidden; AddLine activates the clones.
  SdkWindowKit::SetActive(taskItem.Get(), false);
}

// Only the card is required. A missing flag costs a warning and hides the new-player tip.
void CashRedeem::OnPreOpenWithParams(const MsgArgs& parms) {
  const auto* item = SdkWindowKit::ObjAt<BaseShopItem>(parms, 0);
  if (!item) {
    engine::log::Error("CashRedeem: opened without a shop item; closing");
    // Emptied before closing, so that the card of an earlier opening cannot be sent on by the
    // history or redeem button.
    task.reset();
    CloseWindow();
    return;
  }
  // The type is tested before std::get, which throws on a different alternative. A second argument
  // that is not a bool therefore counts as missing.
  const std::optional<bool> isNew = parms.size() > 1 && std::holds_alternative<bool>(parms[1])
                                        ? std::optional<bool>(std::get<bool>(parms[1]))
                                        : std::nullopt;
  if (!isNew) engine::log::Warn("CashRedeem: the new-player flag is missing; taken as false");
  Show(*item, isNew.value_or(false));
}

void CashRedeem::Show(const BaseShopItem& item, bool isNew) {
  task = item;
  SdkWindowKit::SetText(txtCost.Get(), fmt::format("${}", SdkWindowKit::CentsText(item.cashReward.cashAmount)));
  SdkWindowKit::SetActive(txtTipNewbee.Get(), isNew);
  // Stops at the first entry with the card's brand. A brand outside the table keeps the logo and
  // colour already shown, and a sprite that fails to load leaves the old picture but still changes
  // the text colour.
  for (const auto& logo : kCardLogos) {
    if (logo.cashType != item.cashReward.cashType) continue;
    if (engine::Image* image = imgLogo.Get()) {
      if (auto sprite = Vuxa::LocalAssetMgr::Instance().Load_UISprite(kCardLogoAtlas, std::string(logo.sprite)))
        image->SetSprite(sprite);
    }
    if (engine::Text* cost = txtCost.Get()) cost->color = logo.costColour;
    break;
  }
  // The window can be shown again for another card, so the rows of the previous one go first.
  EngineExt::RemoveAllChildren(content.Get());
  for (const ProgEnt& line : ExtendBaseShopItem::GetProgress(item)) AddLine(line);
  if (engine::Button* redeem = btnRedeem.Get()) redeem->SetInteractable(ExtendBaseShopItem::CanRedeem(item));
  SdkWindowKit::LogPlaces("CashRedeem", {SdkWindowKit::PlaceOf("btnHistory", btnHistory.Get()),
                                         SdkWindowKit::PlaceOf("btnRedeem", btnRedeem.Get()),
                                         SdkWindowKit::PlaceOf("btnClose", btnClose.Get())});
}

// A `prog` of zero or more is a count, and a negative one marks a requirement with text only. With
// prog 3 and target 5 the row reads "3/5" in red; 5 of 5 is met. With prog -1 it shows descTarget,
// red unless `completed` is set.
void CashRedeem::AddLine(const ProgEnt& line) {
  engine::GameObject* tpl = taskItem.Get();
  engine::GameObject* list = content.Get();
  if (!tpl || !list) return;
  engine::GameObject* row = engine::GameObject::Instantiate(tpl, list);
  row->SetActive(true);
  SdkWindowKit::SetText(EngineExt::GetChildControl<engine::Text>(row, "txtDesc"), line.desc);
  auto* prog = EngineExt::GetChildControl<engine::Text>(row, "txtProg");
  const bool numeric = line.prog >= 0;
  SdkWindowKit::SetText(prog, numeric ? fmt::format("{0}/{1}", line.prog, line.target) : line.descTarget);
  const bool unmet = numeric ? line.prog < line.target : !line.completed;
  // Only the unmet colour is written; a met row keeps the colour its clone took from the template.
  if (prog && unmet) prog->color = kUnmet;
}

void CashRedeem::InitMsg() {
  SdkWindowKit::Hook(btnHistory.Get(), this, [this] { OnHistoryClick(); });
  SdkWindowKit::Hook(btnRedeem.Get(), this, [this] { OnRedeemClick(); });
  SdkWindowKit::Hook(btnClose.Get(), this, [this] { OnCloseClick(); });
  // Paired with the Clear in ClearMsg, so unlike the mall this window does not listen for its
  // whole lifetime.
  subs_.Listen<msg::UpdateExchangeView>(this, &CashRedeem::OnUpdateExchangeView);
}

void CashRedeem::ClearMsg() {
  SdkWindowKit::Unhook(btnHistory.Get(), this);
  SdkWindowKit::Unhook(btnRedeem.Get(), this);
  SdkWindowKit::Unhook(btnClose.Get(), this);
  subs_.Clear();
}

void CashRedeem::OnHistoryClick() {
  SdkWindowKit::PlayClick();
  if (task) WindowMgr::Instance().OpenWindow("CashExchangeStatus", MsgArgs::Of(task->taskId));
}

void CashRedeem::OnRedeemClick() {
  SdkWindowKit::PlayClick();
  if (task) WindowMgr::Instance().OpenWindow("CashConfirm", MsgArgs::Of(task->taskId));
}

void CashRedeem::OnCloseClick() {
  SdkWindowKit::PlayClick();
  CloseWindow();
}

// `task` is a copy that an update does not refresh, so the window closes and does not go on
// showing outdated progress.
void CashRedeem::OnUpdateExchangeView() { CloseWindow(); }

}  // namespace Vuxa
