#pragma once
// The in-game screen over the city: gold counter, level bar (GradeUI), the buttons that open the
// purchase and reward windows, the bank, the balloon reward button, the tap area that speeds the
// city up and the hints for a new player. Opened by the Main state and kept open for the run.
//
// Controls are bound by path under "ingame" (the station hint "StationTip" sits beside it). The
// buttons that need the cash-out program (sign-in, bank, survey) stay hidden until the SDK layer's
// `InitSDKFinish` says the program is on.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/BaseWindow.h"
#include "framework/BigNumAnimText.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "sdk/VuxaMessages.h"

class MainWindow : public BaseWindowWrapper<MainWindow> {
  ZR_COMPONENT(MainWindow)
 public:
  static constexpr const char* BANK_TIP_KEY = "bankTip";
  static constexpr const char* CASH_TIPS_KEY = "CashTips";
  static constexpr const char* CLICK_EFFECT = "Effect/Effect_click";
  static constexpr int kAdminTaps = 3;
  static constexpr float kAdminWindow = 5.0f;
  static constexpr double kRewardShowTime = 1.5;
  // Where `RewardADAdapt` puts the double-gold panel, with and without the x2 offer button.
  static constexpr float kDoubleADLowY = -440;
  static constexpr float kDoubleADHighY = -290;

  engine::Weak<engine::EventTrigger> etCtrl;
  engine::Weak<engine::Button> btnSetting;
  engine::Weak<engine::Button> btnLvUp;
  engine::Weak<engine::Button> btnCity;
  engine::Weak<engine::Image> imgCity;
  engine::Weak<engine::GameObject> finger;
  engine::Weak<engine::Button> btnOrn;
  engine::Weak<engine::Button> btnFacility;
  engine::Weak<engine::Button> btnSignIn;
  engine::Weak<engine::Button> btnBank;
  engine::Weak<engine::Image> imgBank;
  engine::Weak<engine::Text> txtBankCount;
  engine::Weak<engine::GameObject> bankTips;
  engine::Weak<engine::Button> btnFly;
  engine::Weak<BigNumAnimText> txtCoin;
  engine::Weak<engine::Text> txtLv;
  engine::Weak<engine::Image> imgExp;
  engine::Weak<engine::GameObject> level;
  engine::Weak<engine::GameObject> doubleAD;
  engine::Weak<engine::GameObject> getReward;
  engine::Weak<engine::GameObject> effect_Coin;
  engine::Weak<engine::GameObject> effect_Cash;
  engine::Weak<engine::GameObject> effect_PP;
  engine::Weak<engine::GameObject> stationTip;
  engine::Weak<engine::Button> btnAdmin;
  engine::Weak<engine::Button> btnTp;

  // Tap effects made so far (reused once they have switched themselves off).
  std::vector<engine::Weak<engine::GameObject>> effectPool;
  engine::RoutineHandle coDelay;
  int clickCount = 0;
  float curTime = 0;
  bool isCheckInPopUp = false;

  void InitCtrl() override;
  void OnPreOpen() override;
  void OnOpen() override;
  void InitMsg() override;
  void ClearMsg() override;
  void Update() override;

  // Button handlers.
  void OnSettingClick();
  void OnCityClick();
  void OnLvUpClick();
  void OnOrnClick();
  void OnFacilityClick();
  void OnSignInClick();
  void OnBankClick();
  void OnAdminClick();
  void OnTpClick();

  // The city tap area.
  void PointerDown(engine::PointerEventData& eventData);
  void PointerDrag(engine::PointerEventData& eventData);
  void PointerUp(engine::PointerEventData& eventData);

  // Bus handlers.
  void SceneChange(const msg::SceneChange&);
  void CanLevelUp(const msg::CanLevelUp&);
  void GoldChange(const msg::GoldChange&);
  void ShowFlyBtn(const msg::ShowFlyBtn&);
  // The balloon has left: the next teaching element may show.
  void HideFlyBtn(const msg::HideFlyBtn&);
  void ShowCoin(const msg::ShowCoin&);
  void NewSceneCanBuy(const msg::NewSceneCanBuy&);
  void CheckSceneCanUp(const msg::CheckSceneCanUp&);
  void CheckOrnamentCanUp(const msg::CheckOrnamentCanUp&);
  void CheckFaclityCanUp(const msg::CheckFaclityCanUp&);
  void ShowStationTip(const msg::ShowStationTip&);
  void HideStationTip(const msg::HideStationTip&);
  void RewardADAdapt(const msg::RewardADAdapt&);
  void BankChange(const msg::BankChange&);
  void UpdateCheckIn(const msg::UpdateCheckIn&);
  // Tells the player once that progress cannot be saved.
  void SaveFailed(const msg::SaveFailed&);
  void InitSDKFinish(const Vuxa::msg::InitSDKFinish&);

  // "MAX" when the current city's bank is full, else "${count}"; the fill sprite and "MaxEffect".
  void RefreshBank(int bankCount);
  // The reward panel with the effects of `mask` (1 gold, 2 cash, 4 PayPal-card balance).
  void PlayRewardEffect(int mask);

 private:
  void RefreshCity();
  // Over the current city's bus stop.
  void PlaceStationTip();
  void RefreshLvUp();
  // The first tap effect that has switched itself off, or a new one from the pool.
  engine::GameObject* TakeTapEffect();
  void ShowCanUpTip(engine::Button* button, int count);
  void StartSurvey();
  engine::Routine RewardEffect();
  void Hook(engine::Button* button, void (MainWindow::*handler)());
  void Unhook(engine::Button* button);

  bool sdkAnswered_ = false;
  // The bubble over the city holds the first-tap hint (not the station hint).
  bool stationTipIsFirstTap_ = false;
  Subscriptions subs;
};
