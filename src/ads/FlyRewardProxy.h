#pragma once
// The flying balloon of the main screen (on the balloon button "ingame/btnFly"): once shown it climbs
// from (±width, −height) to height over `flyTime` seconds, swaying from side to side and tilting with
// each sway, and leaves when it reaches the top. A tap pays the reward of its kind: a money balloon
// plays its advertisement and then announces the gold through the tip window; a cash or PayPal
// balloon opens its reward popup. A `CheckAD` (another ad reward just paid) sends it away.
//
// With `keepClear` the balloon keeps off every control of the screen it flies over: at the start of
// each flight it takes the tallest band of its parent that no button, bar or other pressable area
// crosses within its swaying column (hidden buttons count, as they may appear mid-flight), and climbs
// through the middle of that band, at most `height` either side of it.
//
// Template entry: { "type": "FlyRewardProxy", "flyTime": 30, "height": 800, "width": 250, "rotZ": 20,
//                   "keepClear": false }
#include "ads/AdRewardTypes.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "framework/Messages.h"
#include "framework/Send.h"

class FlyRewardProxy : public engine::Component {
  ZR_COMPONENT(FlyRewardProxy)
 public:
  engine::Weak<engine::Button> btnReward;
  FlyType flyType = FlyType::Money;  // set by the main window before it shows the balloon
  float flyTime = 30;
  float height = 800;
  float width = 250;
  float rotZ = 20;
  bool keepClear = false;
  // The flight of the current (or last) climb: from (±width, laneY − climb) to laneY + climb, in the
  // parent's units. Without `keepClear` laneY is 0 and climb is `height`.
  float laneY = 0;
  float climb = 800;
  engine::Tweener moveXT, moveYT, rotZT;

  void Deserialize(const nlohmann::json& fields) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void OnBtnRewardClick();
  void CheckAD(const msg::CheckAD&);

 private:
  void StartFly();
  // laneY and climb for a flight that crosses no control.
  void FitToFreeBand();
  void Sway(float fromX);
  void EndFly();
  // Hides the balloon and stops its flight; the click handler goes with the hiding.
  void Leave();
  void KillFlight();
  Subscriptions subs;
};
