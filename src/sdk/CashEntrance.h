#pragma once
// The cash balance button of the main window ("ingame/CashEntrance"); its object survives scene
// loads. "btnCash" stays hidden until the cash-out program is on and the facade holds both the
// account record and the shop; then it appears for good (sending InitSDKFinish with true) with
// the balance "${0}" and the red dot "btnCash/imgRedTip" lit while something in the mall is
// affordable. Cash arriving with its amount floats "+n" (the animator state "FloatCash", and a rise
// and fade) and shows the new balance a second later. A click opens the mall ("openCashMall", banner hidden); the pointing hint "Finger"
// goes for good once the player has opened the mall through it ("CashTips" = 1, in the engine's
// preference store).
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/Send.h"
#include "sdk/VuxaMessages.h"

namespace Vuxa {

class CashEntrance : public engine::Component {
 public:
  static constexpr const char* kTypeName = "Vuxa.CashEntrance";
  const char* TypeName() const override { return kTypeName; }
  CashEntrance() { ++alive_; }
  ~CashEntrance() override { --alive_; }
  CashEntrance(const CashEntrance&) = delete;
  CashEntrance& operator=(const CashEntrance&) = delete;
  // The entrance the scene's FindObjectOfType would give (the first active one); asked every frame
  // by the automatic player, so the walk over the scene is left out while the one entrance that
  // exists is known and reachable, or while there is none.
  static CashEntrance* Find();
  static constexpr const char* CASH_TIPS_KEY = "CashTips";
  static constexpr float kBalanceDelay = 1.0f;
  static constexpr float kRefreshDelay = 2.0f;
  static constexpr float kFloatRise = 40.0f;  // how far "+n" rises while it fades

  engine::Weak<engine::Button> btnCash;
  engine::Weak<engine::Text> txtCashAmount;
  engine::Weak<engine::Text> txtAdd;
  engine::Weak<engine::Animator> addAnimator;
  engine::Weak<engine::GameObject> imgRedTip;
  engine::Weak<engine::GameObject> finger;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void ShowTips(bool isShow);
  void Refresh();
  void OnClickCash();
  void OnCashChange(const msg::CashChange& m);
  void OnUpdateExchangeView();
  bool ButtonShown() const;

 private:
  void SetBalance(int cash);
  // "+n" rises and fades over the balance delay, then hides; a new amount starts it over.
  void FloatAdded(engine::Text& add);
  engine::Vec3 addRest_;  // where "+n" starts
  static inline int alive_ = 0;
  Subscriptions subs;
};

}  // namespace Vuxa
