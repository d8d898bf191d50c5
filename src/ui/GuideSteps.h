#pragma once
// Drives the two-step tutorial of the start-up scene: once the main screen is up (and no other
// window covers it) the guide starts and shows its current step; step 0 (the welcome card) ends at
// the first touch, which brings step 1 (the upgrade hint); step 1 ends with the first train upgrade
// bought. The hints hide while any other window is open over the main screen.
//
// Template entry, next to the GuideMgr: { "type": "GuideSteps", "hints": "Canvas" } — `hints` is
// the object holding every hint, shown or hidden as a whole.
#include <string>

#include "engine/Object.h"
#include "framework/Messages.h"
#include "framework/Send.h"

class GuideSteps : public engine::Component {
  ZR_COMPONENT(GuideSteps)
 public:
  static constexpr int kUpgradeStep = 1;

  void Deserialize(const nlohmann::json& fields) override;
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  bool started() const { return started_; }

 private:
  void OnUpgrade(const msg::Upgrade&);

  std::string hintsPath_ = "Canvas";
  engine::Weak<engine::GameObject> hints_;
  bool started_ = false;
  Subscriptions subs;
};
