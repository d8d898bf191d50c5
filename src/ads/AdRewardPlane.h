#pragma once
// The pop-up offer button of the main screen ("ingame/AdRewardPlane", "ingame/AdRewardPlanePP"):
// when the ad reward manager offers an x2 boost (or, on the plane set up with `isPPCard`, the PP
// reward) the button pops in with the offer's icon and label, and its ring drains over the
// offer's stay; the button leaves when the ring is empty. Pressing an x2 offer plays the
// "randomTool" advertisement and starts the boost when it is watched; pressing the PP offer opens
// the SDK layer's reward popup for the pending offer.
//
// Under the button sits a list of timer views, one per x2 offer, cloned from "list/btnPrefab":
// the x2 plane shows the view of a boost while it runs, with its "m:ss" countdown.
//
// The main screen holds two planes, so this scene singleton keeps both (no duplicate check).
//
// Template entry: { "type": "AdRewardPlane", "isPPCard": false, "adaptY": -250 }
#include <string>
#include <vector>

#include "ads/AdRewardInfo.h"
#include "ads/AdRewardTypes.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "framework/Singleton.h"

// The timer view of one x2 offer.
struct AdRewardView {
  engine::Weak<engine::GameObject> go;  // the clone of "list/btnPrefab"
  engine::Weak<engine::Text> txtTime;   // "bg/txtTime"
  engine::Weak<engine::Image> imgIcon;  // "bg/imgIcon"
  engine::Weak<engine::Image> imgBG;    // "bg"
  AdRewardInfo* info = nullptr;
  float m_scale_x = 1, m_scale_y = 1, m_scale_z = 1;  // scale of "bg" at creation
  int shownSeconds = -1;  // the whole seconds of the boost on txtTime (-1: nothing put there yet)

  engine::GameObject* Bg() const;
  // Puts the boost left on txtTime. Only this view writes that label, so while the whole seconds
  // stand as shown (a running boost asks at every step) it is not formatted again.
  void ShowTime();
};

class AdRewardPlane : public SingletonMonoBehavior<AdRewardPlane> {
  ZR_COMPONENT(AdRewardPlane)
 public:
  static constexpr float kPopSeconds = 0.5f;
  // Where the timer list rests while no offer shows.
  static constexpr float kListRestY = -50;

  engine::Weak<engine::GameObject> listPlane;
  engine::Weak<engine::GameObject> btnPrefab;
  engine::Weak<engine::Button> btnADReward;
  engine::Weak<engine::Image> imgAdFill;
  engine::Weak<engine::Image> imgAdIcon;
  engine::Weak<engine::Text> txtDesc;
  float m_scale_x = 1, m_scale_y = 1, m_scale_z = 1;
  engine::Tweener tweener;  // the ring
  AdRewardInfo* adInfo = nullptr;
  float adaptY = -250;
  // The pending PP offer.
  std::string adId;
  int price = 0;
  bool isPPCard = false;
  std::vector<AdRewardView> adRewardViews;

  void Deserialize(const nlohmann::json& fields) override;
  void Awake() override;
  void OnDestroy() override;

  void ShowADBtn(const msg::ShowADBtn& m);
  void StartRewardTime();
  void GetADReward(const msg::GetADReward& m);
  void CheckAD();
  void OnClick();

  // One timer view per x2 offer of the manager, in its order; views already made are reused.
  void InitViews();
  // Shows (with its countdown) or hides the timer view of that kind.
  void ShowBtn(AdRewardType type, bool show);
  // Whether this plane takes an offer of that kind.
  bool Accepts(AdRewardType type) const { return isPPCard == (type == AdRewardType::PP); }
  // The offer button is up (popping in or standing), and not yet on its way out.
  bool OfferShown() const { return shown_; }

  // The icon sprite and label of an offer kind.
  static const char* IconOf(AdRewardType type);
  static const char* LabelOf(AdRewardType type);

 private:
  engine::GameObject* ButtonObject() const;
  // The ring drains from where it stands to empty over `seconds`; the button then leaves.
  void DrainRing(float seconds);
  void HideADBtn();
  void PressX2();
  void PressPP();
  void RegisterMsg(bool on);
  Subscriptions subs;
  bool shown_ = false;
};
