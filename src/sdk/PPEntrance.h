#pragma once
// The PayPal-card balance button placed on the screen; its object survives scene loads.
//
// While the cash-out program is on it keeps asking for the account record until the facade holds
// one: the first try at once, then every 0.2 s for nine more, then every TRY_UPDATE_INTVAL seconds
// (it only asks while the record is missing). Once the record is there the button "btnPP" appears
// ("ppEntranceAppear") with the balance "{0}$" (ppCoin / 100) in "btnPP/txtPPAmount", the SDK
// data is refreshed and the balance shown again; from then on it stays. A click opens PPMain with
// the withdrawal limit ("openPPMall"). `UpdateExchangeView` shows the balance again at once, and
// after 2 s refreshes the SDK data and shows it once more. The red dot "btnPP/imgRedTip" stays
// hidden.
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/Send.h"
#include "sdk/VuxaMessages.h"

namespace Vuxa {

class PPEntrance : public engine::Component {
 public:
  static constexpr const char* kTypeName = "Vuxa.PPEntrance";
  const char* TypeName() const override { return kTypeName; }
  static constexpr float TRY_UPDATE_INTVAL = 5.0f;
  static constexpr float kQuickRetry = 0.2f;
  static constexpr int kQuickTries = 10;
  static constexpr float kRefreshDelay = 2.0f;

  engine::Weak<engine::Button> btnPP;
  engine::Weak<engine::Text> txtPPAmount;
  engine::Weak<engine::GameObject> imgRedTip;
  int tryTimes = 0;
  float tryUpdateTime = 0;  // seconds to the next retry

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  virtual void Refresh();
  virtual void OnClickPP();
  void OnUpdateExchangeView();
  bool ButtonShown() const;

 protected:
  // The facade holds what the button shows.
  virtual bool DataReady() const;
  // The button is about to appear.
  virtual void OnAppear();

 private:
  // Refreshes the SDK data, then the balance (unless this entrance is gone by then).
  void RefreshSDKData();
  Subscriptions subs;
};

}  // namespace Vuxa
