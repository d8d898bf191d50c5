/*
 * Builds the gift card list by cloning template children of the window, and runs a looping ticker
 * text beside it. RefreshShopData obtains the shop, either from the facade at once or after an SDK
 * update, and RefreshView then rebuilds the whole list, with MakeCard cloning and hooking each
 * card. The controls are weak handles bound in InitCtrl, so that has to run before anything is
 * drawn. An update message redraws an open window; for a closed one it only sets stale_, which the
 * next opening turns into a forced update.
 */
#include "sdk/CashExchange.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "framework/EngineExt.h"
#include "framework/WindowMgr.h"
#include "sdk/ExtendBaseShopItem.h"
#include "sdk/GameSDK.h"
#include "sdk/PelkoSDK.h"
#include "sdk/RedemptionFeed.h"
#include "sdk/SdkWindowKit.h"

namespace Vuxa {

ZR_REGISTER_COMPONENT(CashExchange)

namespace {

// The float divisor matters: 190 / 255 in integers would be 0, while 190 / 255.0f gives about
// 0.745.
constexpr engine::Color kNewCardColour{190 / 255.0f, 254 / 255.0f, 210 / 255.0f, 1};
constexpr engine::Color kCardColour{13 / 255.0f, 73 / 255.0f, 39 / 255.0f, 1};

engine::Text* TextUnder(engine::GameObject* go) {
  return go ? go->GetComponentInChildren<engine::Text>(true) : nullptr;
}

}  // namespace

// Stops at the first fault, so `why` names one reason even when several apply, and it is left
// untouched on success. The test for an empty `consumes` has to stay ahead of the cost test, which
// reads front(). Zero passes everywhere: a card with stock 0 is still listed, and only a stock of
// -1 or lower drops it.
bool CashExchange::Listable(const BaseShopItem& item, std::string* why) {
  auto fail = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  if (!Lookup(SHOP_TYPE, item.cashReward.cashType)) return fail("unknown brand \"" + item.cashReward.cashType + "\"");
  if (item.consumes.empty()) return fail("no cost");
  if (item.consumes.front().value < 0) return fail("negative cost " + std::to_string(item.consumes.front().value));
  if (item.cashReward.cashAmount < 0) return fail("negative face value " + std::to_string(item.cashReward.cashAmount));
  if (item.restExchangeTimes < 0) return fail("negative stock " + std::to_string(item.restExchangeTimes));
  return true;
}

// Filters a copy, so the caller's groups keep all their cards. A group that loses every card stays
// in the result with an empty taskList.
std::vector<BaseShopGroup> CashExchange::ListableGroups(const std::vector<BaseShopGroup>& groups) {
  std::vector<BaseShopGroup> out = groups;
  for (auto& g : out) std::erase_if(g.taskList, [](const BaseShopItem& item) { return !Listable(item); });
  return out;
}

void CashExchange::InitCtrl() {
  engine::GameObject* root = gameObject();
  cashExchangeItem.Reset(
      EngineExt::NeedChildControl<engine::GameObject>(root, "cashExchangeItem", "CashExchange", "object"));
  cashExchangeItemNew.Reset(
      EngineExt::NeedChildControl<engine::GameObject>(root, "cashExchangeItemNew", "CashExchange", "object"));
  content.Reset(
      EngineExt::NeedChildControl<engine::GameObject>(root, "scrList/Viewport/Content", "CashExchange", "object"));
  btnClose.Reset(EngineExt::NeedChildControl<engine::Button>(root, "imgTitle/btnClose", "CashExchange", "Button"));
  btnStatus.Reset(
      EngineExt::NeedChildControl<engine::GameObject>(root, "imgTitle/btnStatus", "CashExchange", "object"));
  txtCash.Reset(EngineExt::NeedChildControl<engine::Text>(root, "imgAccount/txtCash", "CashExchange", "Text"));
  txtPlayer.Reset(EngineExt::NeedChildControl<engine::Text>(root, "imgPlayerList/txtPlayer", "CashExchange", "Text"));
  // The templates stay hidden and only their clones are activated, in RefreshView and MakeCard.
  SdkWindowKit::SetActive(cashExchangeItem.Get(), false);
  SdkWindowKit::SetActive(cashExchangeItemNew.Get(), false);
  SdkWindowKit::SetActive(btnStatus.Get(), false);
  // A brand without a template child is passed over here, and MakeCard later makes no card for it.
  for (const auto& brand : SHOP_TYPE)
    if (engine::GameObject* tpl = root->Find(brand.value)) tpl->SetActive(false);
  // Subscribed here and released in OnDestroy, not in InitMsg and ClearMsg, because the message
  // must also arrive while the window is closed; otherwise stale_ would not be set.
  subs_.Listen<msg::UpdateExchangeView>(this, &CashExchange::OnUpdateExchangeView);
}

void CashExchange::OnPreOpenWithParams(const MsgArgs& /*parms*/) {
  // stale_ has to be read before it is cleared on the next line, or a change that came while
  // closed would be lost.
  RefreshShopData(stale_);
  stale_ = false;
  StartTicker();
}

void CashExchange::OnPreClose() { StopTicker(); }

// The ticker and the subscriptions both lead back into this window, so they are ended before the
// base class tears it down.
void CashExchange::OnDestroy() {
  StopTicker();
  subs_.Clear();
  BaseWindowWrapper<CashExchange>::OnDestroy();
}

void CashExchange::InitMsg() {
  SdkWindowKit::Hook(btnClose.Get(), this, [this] { OnCloseClick(); });
}

void CashExchange::ClearMsg() { SdkWindowKit::Unhook(btnClose.Get(), this); }

// Both routes run the same lambda. With a cached shop and no force the list is rebuilt before this
// returns; otherwise it is rebuilt when the update calls back. That may be after the window is
// gone, hence the weak handle instead of `this`.
void CashExchange::RefreshShopData(bool force) {
  engine::Weak<CashExchange> self(this);
  auto proceed = [self] {
    CashExchange* w = self.Get();
    if (!w) return;
    w->shopData = GameSDK::shopData();
    w->RefreshView();
  };
  if (force || !GameSDK::shopData())
    GameSDK::UpdateSDKData(proceed);
  else
    proceed();
}

// Without a shop or a user it returns before touching anything, so the previous list stays on
// screen.
void CashExchange::RefreshView() {
  auto user = GameSDK::user();
  if (!shopData || !user) return;
  SdkWindowKit::SetText(txtCash.Get(), fmt::format("Cash Remain:{0}", user->cashCoin));
  engine::GameObject* list = content.Get();
  EngineExt::RemoveAllChildren(list);
  // Cleared together with the children and before the test of `list`, so that cards_ does not keep
  // entries for removed cards.
  cards_.clear();
  if (!list) return;
  auto bySort = [](const auto& a, const auto& b) { return a.sort < b.sort; };
  // A stable sort keeps the received order among equal keys: with sorts 2, 1, 1 the two 1s come
  // first, in the order they arrived.
  std::stable_sort(shopData->begin(), shopData->end(), bySort);
  for (auto& group : *shopData) {
    const std::string_view* title = Lookup(TITLE_TYPE, group.taskType);
    if (group.taskList.empty() || !title) continue;
    const bool isNew = group.taskType == "newUser";
    engine::GameObject* tpl = isNew ? cashExchangeItemNew.Get() : cashExchangeItem.Get();
    if (!tpl) continue;
    engine::GameObject* groupGo = engine::GameObject::Instantiate(tpl, list);
    groupGo->SetActive(true);
    // The new-player group uses its own template, whose title is left as it is; its TITLE_TYPE
    // entry serves only to let the group through the test above.
    if (!isNew)
      SdkWindowKit::SetText(EngineExt::GetChildControl<engine::Text>(groupGo, "imgBg/txtTitle"), std::string(*title));
    std::stable_sort(group.taskList.begin(), group.taskList.end(), bySort);
    // CanExchange is given the group's complete list of listable cards, so the filtering has to
    // finish before the first card is made.
    std::vector<BaseShopItem> cards;
    for (const auto& item : group.taskList) {
      std::string why;
      if (Listable(item, &why))
        cards.push_back(item);
      else
        engine::log::Warn("CashExchange: card " + item.taskId + " of " + group.taskType + " left out: " + why);
    }
    for (const auto& item : cards) MakeCard(groupGo, item, item.CanExchange(cards), isNew);
  }
  std::vector<SdkWindowKit::Place> places{SdkWindowKit::PlaceOf("btnClose", btnClose.Get())};
  for (const Card& c : cards_) {
    places.push_back(SdkWindowKit::PlaceOf("card:" + c.taskId, c.face.Get()));
    places.push_back(SdkWindowKit::PlaceOf("cost:" + c.taskId, c.exchange.Get()));
  }
  SdkWindowKit::LogPlaces("CashExchange", std::move(places));
}

// Expects an item that passed Listable, since the cost is read with consumes.front() unchecked.
// Makes nothing when the brand's template or the group's "grid" child is missing.
void CashExchange::MakeCard(engine::GameObject* group, const BaseShopItem& item, bool canExchange, bool isNew) {
  const std::string_view* tplName = Lookup(SHOP_TYPE, item.cashReward.cashType);
  engine::GameObject* tpl = tplName ? gameObject()->Find(*tplName) : nullptr;
  engine::GameObject* grid = group->Find("grid");
  if (!tpl || !grid) return;
  engine::GameObject* card = engine::GameObject::Instantiate(tpl, grid);
  if (auto* image = card->GetComponent<engine::Image>()) image->color = isNew ? kNewCardColour : kCardColour;
  card->SetActive(true);
  SdkWindowKit::SetActive(card->Find("imgNewbeeTag"), isNew);
  SdkWindowKit::SetText(EngineExt::GetChildControl<engine::Text>(card, "txtRemain"),
                        fmt::format("Left: {0}", item.restExchangeTimes));
  SdkWindowKit::SetText(EngineExt::GetChildControl<engine::Text>(card, "txtPrice"),
                        "$" + SdkWindowKit::CentsText(item.cashReward.cashAmount));
  auto* face = card->GetComponent<engine::Button>();
  // The id is captured by value: `item` refers to a local vector of RefreshView that no longer
  // exists when the click comes.
  SdkWindowKit::Hook(face, this, [this, taskId = item.taskId] { OnCardClick(taskId); });
  auto* btn = EngineExt::GetChildControl<engine::Button>(card, "btnExchange");
  // Recorded before the sold-out return below, so CardOf also finds cards that cannot be
  // exchanged.
  cards_.push_back({item.taskId, engine::Weak<engine::Button>(face), engine::Weak<engine::Button>(btn)});
  engine::GameObject* imgCash = card->Find("btnExchange/imgCash");
  engine::GameObject* imgSoldOut = card->Find("btnExchange/imgSoldOut");
  // A card under review shows "Proceeding" even when it could not be exchanged anyway. On this
  // path the cost button gets no handler, while the face keeps its own.
  if (!canExchange || item.reviewing) {
    SdkWindowKit::SetActive(imgCash, false);
    SdkWindowKit::SetActive(imgSoldOut, true);
    SdkWindowKit::SetText(TextUnder(imgSoldOut), item.reviewing ? "Proceeding" : "Sold out");
    if (btn) btn->SetInteractable(false);
    return;
  }
  SdkWindowKit::SetActive(imgCash, true);
  SdkWindowKit::SetActive(imgSoldOut, false);
  SdkWindowKit::SetText(TextUnder(imgCash), fmt::format("{0}", item.consumes.front().value));
  if (btn) {
    btn->SetInteractable(true);
    // The handler holds its own copy of the item, so a click uses the cost and card data as they
    // were when the card was drawn.
    SdkWindowKit::Hook(btn, this, [this, item, isNew] { OnExchangeClick(item, isNew); });
  }
}

// The balance is read again at the click, not taken from the text on screen. The cost may use up
// everything: a cost of 500 passes with 500 coins and gives the tip with 499.
void CashExchange::OnExchangeClick(const BaseShopItem& item, bool isNew) {
  SdkWindowKit::PlayClick();
  auto user = GameSDK::user();
  if (!user || user->cashCoin < item.consumes.front().value) {
    WindowMgr::Instance().ShowFloatTip("Not enough cash");
    return;
  }
  // CashRedeem reads these by position, the card at 0 and the flag at 1, so the order must match
  // there.
  WindowMgr::Instance().OpenWindow("CashRedeem", MsgArgs::Of(std::any(item), isNew));
}

void CashExchange::OnCardClick(const std::string& taskId) {
  SdkWindowKit::PlayClick();
  WindowMgr::Instance().OpenWindow("CashExchangeStatus", MsgArgs::Of(taskId));
}

// The pointer leads into cards_, so it holds only until the next RefreshView clears the vector.
const CashExchange::Card* CashExchange::CardOf(const std::string& taskId) const {
  auto it = std::find_if(cards_.begin(), cards_.end(), [&](const Card& c) { return c.taskId == taskId; });
  return it == cards_.end() ? nullptr : &*it;
}

// Shows one record per round and calls itself from the end of the sequence, so a round lasts 2 s
// of movement plus 3 s of hold. Without the text control no round starts and the loop does not
// begin.
void CashExchange::StartTicker() {
  StopTicker();
  engine::log::Info("zorp show recoed.");
  engine::Text* text = txtPlayer.Get();
  if (!text) return;
  text->SetText(RedemptionFeed::GetRandomRecord());
  engine::Transform& t = text->transform();
  // Puts the text back at y -75 for the new round while keeping its x; the tween then raises it by
  // 45 units to -30.
  t.localPosition = {t.localPosition.x, kTickerFrom, 0};
  engine::Weak<CashExchange> self(this);
  ticker_ = engine::Tweens::NewSequence();
  ticker_
      .Append(engine::DOLocalMove(t, {t.localPosition.x, kTickerTo, 0}, kTickerMove).SetEase(engine::Ease::InOutSine))
      .AppendInterval(kTickerHold)
      .AppendCallback([self] {
        // Emptying the handle first keeps the StopTicker call inside StartTicker from killing the
        // sequence whose callback is still running.
        if (CashExchange* w = self.Get()) {
          w->ticker_ = {};  // this sequence is ending; a new one takes over
          w->StartTicker();
        }
      })
      .SetTarget(this);
}

// Also called when no ticker runs, as at the first opening, where the handle is still empty.
void CashExchange::StopTicker() {
  ticker_.Kill();
  ticker_ = {};
}

void CashExchange::OnCloseClick() {
  SdkWindowKit::PlayClick();
  if (PelkoSDK::HasInstance()) PelkoSDK::Instance()->showBannerAds();
  CloseWindow();
}

// Several updates during one closed period collapse into a single forced refresh at the next
// opening.
void CashExchange::OnUpdateExchangeView() {
  if (hasOpen)
    RefreshShopData(true);
  else
    stale_ = true;
}

}  // namespace Vuxa
