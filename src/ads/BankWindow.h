#pragma once
// The bank of the current city, which gold passengers fill with dollars. Collecting empties it
// into the cash balance: free the first five times, with an ad afterwards (the ad marker on the
// collect button shows when one is needed). Opened without arguments.
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/BaseWindow.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "ui/DelayedCloseButton.h"

class BankWindow : public BaseWindowWrapper<BankWindow> {
  ZR_COMPONENT(BankWindow)
 public:
  // How many times the bank has been emptied.
  static constexpr const char* BANK_SHOW_TIMES_KEY = "BankShowTimes";
  static constexpr int kFreeCollections = 5;
  static constexpr const char* kAdEvent = "cashWithdraw";

  engine::Weak<engine::Text> txtBank;
  engine::Weak<engine::Image> imgIcon;
  engine::Weak<engine::Image> imgPlay;
  engine::Weak<engine::Button> btnCollect;
  engine::Weak<engine::Button> btnClose;
  DelayedCloseButton closeDelay;  // the close button's scale (closeScale) and delay (coDelay)
  // The "cashWithdraw" ad asked for by the collect button has not answered yet.
  bool adPending = false;

  // "BankShowTimes" as saved (a negative value counts as 0).
  static int BankShowTimes();
  // The next collection needs an ad.
  static bool NeedsAd() { return BankShowTimes() >= kFreeCollections; }

  void InitCtrl() override;
  void OnPreOpen() override;
  void OnOpen() override;
  void OnClose() override;
  void InitMsg() override;
  void ClearMsg() override;

  // [count]: the bank's new count.
  void BankChange(const msg::BankChange& m);
  void OnCollectClick();
  void OnCloseClick();
  // Empties the bank into the cash balance and closes.
  void Pay();

 private:
  // The count, the fill sprite, and a collect button usable only with dollars in the bank and no
  // ad or payout on its way.
  void Refresh(int count);

  Subscriptions subs;
};
