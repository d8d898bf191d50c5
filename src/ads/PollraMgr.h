#pragma once
// The game's side of the survey wall (engine/SurveyWall.h): sets the wall up for the player,
// reports when a survey is available, opens the wall on request and hands the reward on. While the
// wall is open `IsPollra` keeps the offline window from opening over it.
//
// Lives on the persistent object "PollraMgr" of the start-up scene (kept across scene loads).
// Template entry: { "type": "PollraMgr", "isDebug": false }. The main window and the offline offer
// reach it through ads/GameServices, which asks Live() at every call.
//
// The API token and the placement id come from the settings file ([survey] api_token, placement;
// BootOptions); they are secrets and never logged. Without a valid pair the wall is never started
// and the survey button stays hidden.
#include <functional>
#include <string>

#include "engine/SurveyWall.h"
#include "framework/Singleton.h"

class PollraMgr : public SingletonMonoBehavior<PollraMgr> {
  ZR_COMPONENT(PollraMgr)
 public:
  static constexpr const char* testIdentifier = "Test";
  // A reward outside 1 … kMaxReward cash is refused: no survey pays that, so it is a broken event.
  static constexpr int kMaxReward = 10000;

  std::string androidApi;   // the survey wall's API token
  std::string survey_Gold;  // the id of the placement used

  bool IsInit = false;    // a survey wall is available (its placement is ready)
  bool IsPollra = false;  // the survey wall is open, or its reward window still shows
  bool isDebug = false;   // use testIdentifier instead of the player's identifier
  engine::SurveyPlacement curPlacement;
  engine::SurveyReward curReward;
  std::function<void()> cb_ready;
  std::function<void()> cb_opened;
  std::function<void()> cb_closed;
  std::function<void()> cb_reward;
  int rewardCount = 0;  // rewards accepted in this run

  void Deserialize(const nlohmann::json& fields) override;
  // Publishes Instance, keeps the object across scene loads, reads the settings, installs the
  // platform's survey wall when none is installed.
  void Awake() override;
  void OnDestroy() override;
  // The live survey manager, or none (never creates one).
  static PollraMgr* Live();

  void StartInit(const std::string& userIdentifier, std::function<void()> ready, std::function<void()> opened,
                 std::function<void()> closed, std::function<void()> reward);
  // Shows the survey wall of curPlacement.
  void ShowResearch();

  // The survey wall's events.
  void OnPlacementReady(const engine::SurveyPlacement& placement);
  void OnSurveyWallOpened(const engine::SurveyPlacement& placement);
  void OnSurveyWallDismissed(const engine::SurveyPlacement& placement);
  void OnRewardReceived(const engine::SurveyReward& reward);

 private:
  bool owner_ = false;        // this is the live instance that installed the wall's listeners
  bool offReported_ = false;  // the missing settings were logged once
  bool rewardedThisShow_ = false;
};
