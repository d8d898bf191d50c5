#pragma once
// The double-gold widget of the main screen ("ingame/top_container/DoubleAD"): a button that slides
// in while the double-gold offer stands ("For N min"), and a countdown label ("m:ss") while the
// boost runs. Pressing the button plays the "doubleGold" advertisement; when it is watched the
// boost starts or grows (`GetDoubleGold`) and the other ad widgets step aside (`CheckAD`).
//
// Template entry: { "type": "DoubleRewardProxy", "offsetX": 200, "offsetY": -100 }
#include <cmath>
#include <string>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Messages.h"
#include "framework/Send.h"

class DoubleRewardProxy : public engine::Component {
  ZR_COMPONENT(DoubleRewardProxy)
 public:
  engine::Weak<engine::Button> button;
  engine::Weak<engine::Text> txtTime;
  engine::Weak<engine::Image> imgCoinButton;
  engine::Weak<engine::Image> imgCoinTime;
  engine::Weak<engine::GameObject> timeParent;
  float btnPos_x = 0, btnPos_y = 0, btnPos_z = 0;
  float timePos_x = 0, timePos_y = 0, timePos_z = 0;
  float offsetX = 200;
  float offsetY = -100;
  float rewardTime = 0;

  void Deserialize(const nlohmann::json& fields) override;
  void Awake() override;
  void OnDestroy() override;

  void ShowGoldADBtn(const msg::ShowGoldADBtn& m);
  void DoubleGoldTime(const msg::DoubleGoldTime& m);
  void CheckAD(const msg::CheckAD&);
  void OnClick();

  // Whole seconds as "m:ss" (minutes unpadded).
  static std::string TimeText(float seconds);
  // The whole seconds TimeText shows (none for a time run out).
  static int WholeSeconds(float seconds) { return seconds > 0 ? static_cast<int>(std::floor(seconds)) : 0; }
  // Puts TimeText(seconds) on `text`, leaving it alone when it shows that already (the running
  // boosts refresh their labels every frame, and the text changes once a second).
  static void ShowTime(engine::Text* text, float seconds);

 private:
  engine::GameObject* ButtonObject() const;
  void SlideButtonOut();
  Subscriptions subs;
};
