#pragma once
// The PayPal-card reward offer: shows the amount to be won and collects it by an advertisement.
//
// Opened with [ad id (string), price (int, cents), result callback (std::function<void(int)>,
// optional), collect function (std::function<void()>, optional), button text (string, optional)].
// The amount reads "{0}$" with price / 100. Collecting, when today's limit is reached, declines
// with the tip "PP has reached today's limit"; a collect function, when given, replaces the
// advertisement (and the callback is not called); otherwise the advertisement is shown and, when
// watched (code 0), the price is booked in the day's tally, the account record is refreshed (then
// `UpdateUserInfo` and `UpdateExchangeView` go out on the SDK bus) and the result is 0. An
// advertisement still loading (code 302) declines with the tip "Ad is loading" and keeps the
// window open for another try; any other answer, none included, declines and closes.
//
// Each opening reports exactly one result through its callback (0 collected, -1 not): closing the
// window by any means before a result declines, and a later try on the same opening still pays but
// reports nothing more. While an advertisement is out the buttons do nothing. An opening without a
// usable ad id or price (missing, of another type, or a negative price) is logged and closes at
// once with -1, paying nothing; so is an offer that comes while another one shows.
#include <functional>
#include <memory>
#include <string>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/BaseWindow.h"

namespace Vuxa {

class RewardCollect : public BaseWindowWrapper<RewardCollect> {
 public:
  static constexpr const char* kTypeName = "Vuxa.RewardCollect";
  const char* TypeName() const override { return kTypeName; }
  static constexpr int kAdLoadingCode = 302;
  using Callback = std::function<void(int result)>;
  using CollectDelegate = std::function<void()>;

  engine::Weak<engine::Button> btnClose;
  engine::Weak<engine::Button> btnCollect;
  engine::Weak<engine::Text> txtBtn;
  engine::Weak<engine::Text> txtAmount;
  std::string adId;
  int price = 0;
  Callback callback;
  CollectDelegate collectDelegate;
  std::string rawCollectText;

  void InitCtrl() override;
  void OnPreOpenWithParams(const MsgArgs& parms) override;
  void OnOpenWhileOpen(const MsgArgs& parms) override;
  void InitMsg() override;
  void ClearMsg() override;
  void OnClose() override;

  void OnCloseClick();
  void OnCollectClick();
  // An advertisement was asked for and has not answered yet.
  bool WaitingForAd() const { return offer_ && offer_->adOut; }

 private:
  // What one opening offers; an advertisement's answer belongs to the opening that asked for it.
  struct Offer {
    std::string adId;
    int price = 0;
    Callback callback;
    bool reported = false;
    bool adOut = false;
    // The callback the first time (empty afterwards): the opening's one result goes through it.
    Callback Take();
  };
  bool Read(const MsgArgs& parms);
  // `window` is none when the window went away before the answer: the reward is still paid.
  static void OnAdAnswer(RewardCollect* window, const std::shared_ptr<Offer>& offer, int code);
  void SetButtonsUsable(bool on);
  static void Reward(int price);
  std::shared_ptr<Offer> offer_;
};

}  // namespace Vuxa
