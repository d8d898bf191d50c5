/*
 * Drives the survey wall from one persistent manager. Awake settles which object is the manager,
 * takes the settings and attaches the wall; StartInit then configures the wall, points its events
 * at this object and starts the placement. After that the events lead: a usable placement sets
 * IsInit, an opening starts a new show, a reward is checked and stored, and a dismissal may lower
 * IsPollra. Each handler updates the state before it runs the caller's callback, so the callback
 * sees the new values.
 */
#include "ads/PollraMgr.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/ui/UIJson.h"
#include "framework/GameBoot.h"
#include "framework/StateReport.h"

ZR_REGISTER_COMPONENT(PollraMgr)

namespace {

// Registers the section as a side effect of initialising a constant. The report needs no manager:
// without one it shows false, false and 0.
const bool kSurveySection = [] {
  StateReport::AddSection("survey", [](nlohmann::json& j) {
    PollraMgr* m = PollraMgr::HasInstance() ? PollraMgr::Instance() : nullptr;
    j["survey"] = {{"ready", m && m->IsInit}, {"open", m && m->IsPollra}, {"rewards", m ? m->rewardCount : 0}};
  });
  return true;
}();

}  // namespace

void PollraMgr::Deserialize(const nlohmann::json& fields) { engine::uijson::ReadBool(fields, "isDebug", isDebug); }

void PollraMgr::Awake() {
  (void)kSurveySection;
  SingletonMonoBehavior<PollraMgr>::Awake();
  // The base Awake settles who Instance() is, so this test has to follow it. A duplicate stops
  // here with owner_ still false and never touches the wall.
  if (Instance() != this) return;
  owner_ = true;
  engine::GameObject::DontDestroyOnLoad(gameObject());
  androidApi = GameBoot::Options().surveyApiToken;
  survey_Gold = GameBoot::Options().surveyPlacement;
  engine::SurveyWall& wall = engine::SurveyWall::Get();
  if (!wall.HasBackend()) wall.SetBackend(engine::MakePlatformSurveyWall());
  wall.Attach();
}

void PollraMgr::OnDestroy() {
  // A duplicate must not reset the wall, or its destruction would cut off the live manager.
  if (!owner_) return;
  // The wall goes with the process's only survey manager: nothing is left to hear its events.
  engine::SurveyWall::Get().Reset();
}

// A manager whose object or a parent of it is already marked for destruction counts as gone,
// although the pointer still works, so callers start nothing on it.
PollraMgr* PollraMgr::Live() {
  PollraMgr* m = _Instance.Get();
  return m && !(m->gameObject() && m->gameObject()->pendingDestroyInHierarchy()) ? m : nullptr;
}

void PollraMgr::StartInit(const std::string& userIdentifier, std::function<void()> ready, std::function<void()> opened,
                          std::function<void()> closed, std::function<void()> reward) {
  // The token is tested first, so with both settings invalid the log names only survey.api_token.
  // The callbacks passed in are then dropped without being run.
  const char* missing = !engine::IsSurveyWallKey(androidApi)    ? "survey.api_token"
                        : !engine::IsSurveyWallKey(survey_Gold) ? "survey.placement"
                                                                : nullptr;
  if (missing) {
    if (!offReported_)
      engine::log::Warn(fmt::format("survey wall is off: the setting {0} is missing or not valid", missing));
    offReported_ = true;
    return;
  }
  const std::string id = isDebug ? testIdentifier : userIdentifier;
  engine::log::Info("开始初始化问卷SDK... userIdentifier: " + id);
  engine::SurveyWall& wall = engine::SurveyWall::Get();
  wall.Configure(androidApi);
  wall.SetUserIdentifier(id);
  // The listeners capture a plain `this`, so they must not be called once the manager is
  // destroyed.
  wall.SetListeners({[this](const engine::SurveyPlacement& p) { OnPlacementReady(p); },
                     [this](const engine::SurveyPlacement& p) { OnSurveyWallOpened(p); },
                     [this](const engine::SurveyPlacement& p) { OnSurveyWallDismissed(p); },
                     [this](const engine::SurveyReward& r) { OnRewardReceived(r); }});
  wall.InitPlacement(survey_Gold);
  cb_ready = std::move(ready);
  cb_opened = std::move(opened);
  cb_closed = std::move(closed);
  cb_reward = std::move(reward);
}

void PollraMgr::ShowResearch() { engine::SurveyWall::Get().ShowSurveyWall(curPlacement); }

void PollraMgr::OnPlacementReady(const engine::SurveyPlacement& placement) {
  // Stored even when the check below turns it down, so ShowResearch uses the placement reported
  // last.
  curPlacement = placement;
  if (placement.code == -1 || !placement.hasSurvey) return;
  engine::log::Info("初始化完成...");
  IsInit = true;
  if (cb_ready) cb_ready();
}

void PollraMgr::OnSurveyWallOpened(const engine::SurveyPlacement& /*placement*/) {
  // The mark belongs to one show: a reward from an earlier one must not keep IsPollra raised when
  // this one closes without any.
  rewardedThisShow_ = false;
  if (cb_opened) cb_opened();
}

void PollraMgr::OnSurveyWallDismissed(const engine::SurveyPlacement& /*placement*/) {
  // Without a reward no reward window will clear the flag, and the offline window would stay
  // blocked for the rest of the run.
  if (!rewardedThisShow_) IsPollra = false;
  if (cb_closed) cb_closed();
}

void PollraMgr::OnRewardReceived(const engine::SurveyReward& reward) {
  // Both limits are accepted: 1 and 10000 pass, while 0 and 10001 leave curReward, the count and
  // the show's mark as they were. If no other reward comes, the dismissal then lowers IsPollra.
  if (reward.amount < 1 || reward.amount > kMaxReward) {
    engine::log::Error(fmt::format("survey wall: a reward of {0} {1} is refused (must be 1 to {2})", reward.amount,
                                   reward.currency, kMaxReward));
    return;
  }
  curReward = reward;
  rewardedThisShow_ = true;
  ++rewardCount;
  if (cb_reward) cb_reward();
}
