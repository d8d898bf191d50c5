/*
 * Offers an amount in a window and reports the outcome: 0 when it was collected, -1 when it was
 * declined or failed. Opening reads the arguments into a shared Offer, which a running
 * advertisement keeps alive even if the window closes. Collecting checks the limit, then either
 * runs the caller's collect function or shows the advertisement, whose answer pays the price.
 * Closing, the buttons and the answer all ask Offer::Take for the callback, and only the first
 * gets it; a button must therefore take it before CloseWindow, or OnClose would report a decline.
 */
#include "sdk/RewardCollect.h"

#include <limits>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "framework/EngineExt.h"
#include "framework/Send.h"
#include "sdk/VuxaMessages.h"
#include "framework/WindowMgr.h"
#include "sdk/GameSDK.h"
#include "sdk/PPRules.h"
#include "sdk/PelkoSDK.h"
#include "sdk/SdkWindowKit.h"

namespace Vuxa {

ZR_REGISTER_COMPONENT(RewardCollect)

namespace {

constexpr const char* kWho = "RewardCollect";

// A price in cents: an int from 0 to the largest int.
std::optional<int> PriceAt(const MsgArgs& parms, size_t i) {
  const std::optional<int64_t> v = SdkWindowKit::IntAt(parms, i);
  // The range is checked on the 64-bit value, before the cast could cut it: with a 32-bit int,
  // 2147483647 passes, while 2147483648 and -1 give none.
  if (!v || *v < 0 || *v > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(*v);
}

// An optional function argument: absent gives none; one of another type is reported and ignored.
template <class F>
F OptionalFunc(const MsgArgs& parms, size_t i, const char* what) {
  if (!SdkWindowKit::Has(parms, i)) return {};
  if (const F* f = SdkWindowKit::ObjAt<F>(parms, i)) return *f;
  engine::log::Warn(std::string("RewardCollect: the ") + what + " is not of the expected type; it is ignored");
  return {};
}

}  // namespace

RewardCollect::Callback RewardCollect::Offer::Take() {
  if (reported) return {};
  reported = true;
  return std::move(callback);
}

void RewardCollect::InitCtrl() {
  engine::GameObject* root = gameObject();
  btnClose.Reset(EngineExt::NeedChildControl<engine::Button>(root, "imgBg/btnClose", kWho, "Button"));
  btnCollect.Reset(EngineExt::NeedChildControl<engine::Button>(root, "imgBg/btnCollect", kWho, "Button"));
  txtBtn.Reset(EngineExt::NeedChildControl<engine::Text>(root, "imgBg/btnCollect/txtBtn", kWho, "Text"));
  txtAmount.Reset(EngineExt::NeedChildControl<engine::Text>(root, "imgBg/txtAmount", kWho, "Text"));
  // Read overwrites the button text at each opening. The template's own text is kept so that an
  // offer without one does not show the text of the offer before it.
  if (engine::Text* t = txtBtn.Get()) rawCollectText = t->text;
}

bool RewardCollect::Read(const MsgArgs& parms) {
  // A fresh Offer for each opening: an answer still out for an earlier one then differs from
  // `offer_` and leaves the new offer alone.
  offer_ = std::make_shared<Offer>();
  callback = OptionalFunc<Callback>(parms, 2, "result callback");
  collectDelegate = OptionalFunc<CollectDelegate>(parms, 3, "collect function");
  // Stored before the id and price are checked, so that a rejected opening can still report -1
  // when the window closes.
  offer_->callback = callback;
  const std::string* id = SdkWindowKit::StringAt(parms, 0);
  const std::optional<int> cents = PriceAt(parms, 1);
  const std::string* text = SdkWindowKit::StringAt(parms, 4);
  if (SdkWindowKit::Has(parms, 4) && !text) engine::log::Warn("RewardCollect: the button text is not a string");
  SdkWindowKit::SetText(txtBtn.Get(), text && !text->empty() ? *text : rawCollectText);
  if (!id || id->empty() || !cents) {
    engine::log::Error(!id || id->empty()
                           ? "RewardCollect: opened without an ad id; the window closes"
                           : "RewardCollect: opened without a price of 0 cents or more; the window closes");
    adId.clear();
    price = 0;
    return false;
  }
  adId = offer_->adId = *id;
  price = offer_->price = *cents;
  return true;
}

void RewardCollect::OnPreOpenWithParams(const MsgArgs& parms) {
  const bool usable = Read(parms);
  // A window closed while its advertisement was out still has its buttons disabled, because
  // OnAdAnswer enables them only for the offer on show.
  SetButtonsUsable(true);
  SdkWindowKit::SetText(txtAmount.Get(), SdkWindowKit::PPAmountText(price));
  if (!usable) {
    CloseWindow();  // declines through the closing
    return;
  }
  engine::log::Info("RewardCollect open");
  GameSDK::TriggerPoint("openPPWin");
}

void RewardCollect::OnOpenWhileOpen(const MsgArgs& parms) {
  engine::log::Info("RewardCollect: an offer is showing already; the new one is declined");
  // The second caller gets -1 at once and is not left waiting; the offer on show keeps its own
  // callback.
  if (Callback cb = OptionalFunc<Callback>(parms, 2, "result callback")) cb(-1);
}

void RewardCollect::InitMsg() {
  if (!hasOpen) return;  // closed again while opening
  SdkWindowKit::Hook(btnClose.Get(), this, [this] { OnCloseClick(); });
  SdkWindowKit::Hook(btnCollect.Get(), this, [this] { OnCollectClick(); });
}

void RewardCollect::ClearMsg() {
  SdkWindowKit::Unhook(btnClose.Get(), this);
  SdkWindowKit::Unhook(btnCollect.Get(), this);
}

void RewardCollect::OnClose() {
  BaseWindowWrapper<RewardCollect>::OnClose();
  // Closed by other means than the buttons: the offer is declined, unless an advertisement is
  // still out (its answer decides).
  if (offer_ && !offer_->adOut)
    if (Callback cb = offer_->Take()) cb(-1);
}

void RewardCollect::OnCloseClick() {
  if (WaitingForAd() || !offer_) return;
  SdkWindowKit::PlayClick();
  // Taken before the closing and run after it, so the caller hears one result and finds the window
  // already closed.
  Callback cb = offer_->Take();
  CloseWindow();
  if (cb) cb(-1);
}

void RewardCollect::OnCollectClick() {
  if (WaitingForAd() || !offer_) return;
  SdkWindowKit::PlayClick();
  GameSDK::TriggerPoint("ppCollectClick");
  if (!PPRules::Get().IsPPCanCollect()) {
    Callback cb = offer_->Take();
    CloseWindow();
    if (cb) cb(-1);
    WindowMgr::Instance().ShowFloatTip("PP has reached today's limit");
    return;
  }
  if (collectDelegate) {
    // Copied because it runs after CloseWindow, when a new opening could already have replaced the
    // member.
    CollectDelegate collect = collectDelegate;
    offer_->Take();  // the collect function takes the place of the result
    CloseWindow();
    collect();
    return;
  }
  if (!PelkoSDK::HasInstance()) {
    engine::log::Error("RewardCollect: no SDK to show the advertisement " + offer_->adId);
    OnAdAnswer(this, offer_, -1);
    return;
  }
  // Set before the request, so that a closing in the meantime leaves the result to the answer.
  offer_->adOut = true;
  SetButtonsUsable(false);
  engine::Weak<RewardCollect> self(this);
  // The lambda owns the offer but only watches the window, so the price is still paid if the
  // window is gone by the answer.
  std::shared_ptr<Offer> offer = offer_;
  PelkoSDK::Instance()->showAds(offer->adId, [self, offer](std::shared_ptr<ShowAdReturn> answer) {
    // An empty answer is a failure like any other.
    OnAdAnswer(self.Get(), offer, answer ? answer->code : -1);
  });
}

// Code 0 pays and reports 0; `kAdLoadingCode` reports -1 and leaves the window open; any other
// code reports -1 and closes it. The window is touched only while it is open with this same offer,
// since it may have been reopened for another.
void RewardCollect::OnAdAnswer(RewardCollect* window, const std::shared_ptr<Offer>& offer, int code) {
  offer->adOut = false;
  const bool showing = window && window->hasOpen && offer == window->offer_;
  if (showing) window->SetButtonsUsable(true);
  Callback cb = offer->Take();
  if (code == kAdLoadingCode) {
    if (cb) cb(-1);
    WindowMgr::Instance().ShowFloatTip("Ad is loading");
    return;  // open for another try
  }
  if (showing) window->CloseWindow();
  if (code == 0) Reward(offer->price);
  if (cb) cb(code == 0 ? 0 : -1);
}

void RewardCollect::Reward(int price) {
  PPRules::Get().CollectPP(price);
  // The messages wait for the account refresh, so listeners that read the record do so after it.
  // They go out whatever record comes back, null included.
  GameSDK::UpdateUserInfo([](std::shared_ptr<UserInfo>) {
    Send::SendMsg(msg::UpdateUserInfo{});
    Send::SendMsg(msg::UpdateExchangeView{});
  });
}

void RewardCollect::SetButtonsUsable(bool on) {
  if (engine::Button* b = btnCollect.Get()) b->SetInteractable(on);
  if (engine::Button* b = btnClose.Get()) b->SetInteractable(on);
}

}  // namespace Vuxa
