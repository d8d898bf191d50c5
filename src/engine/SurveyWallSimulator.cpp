/*
 * Plays a survey provider in-process, advanced by Tick on game time. InitPlacement stores one
 * request, Tick answers it once it is due, and ShowSurveyWall builds the panel and turns its
 * callbacks into posts to SurveyWall. Configure must come before the answer falls due, because
 * Tick reads the token's validity at that moment.
 */
#include "engine/SurveyWallSimulator.h"

#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/Time.h"

namespace engine {

void SurveyWallSimulator::Configure(const std::string& apiToken) { tokenValid_ = IsSurveyWallKey(apiToken); }

void SurveyWallSimulator::SetUserIdentifier(const std::string& userIdentifier) { user_ = userIdentifier; }

void SurveyWallSimulator::InitPlacement(const std::string& placementId) {
  // A second call replaces a request still waiting, so just the latest placement is answered.
  // Asked at game time 5.0, it falls due at 7.0.
  request_ = Request{placementId, Time::time + kReadySeconds};
}

void SurveyWallSimulator::Tick() {
  // The small slack absorbs rounding in summed frame times, which could otherwise delay the answer
  // by a frame.
  if (!request_ || Time::time + 1e-9 < request_->dueAt) return;
  const bool ok = tokenValid_ && IsSurveyWallKey(request_->placementId);
  SurveyWall::Get().PostPlacementReady({request_->placementId, ok ? 0 : -1, ok});
  request_.reset();
}

SurveyWallPanel* SurveyWallSimulator::panel() const {
  SurveyWallPanel* p = panel_.Get();
  return p && !p->gameObject()->pendingDestroy() ? p : nullptr;
}

void SurveyWallSimulator::ShowSurveyWall(const SurveyPlacement& placement) {
  if (panel()) {
    log::Warn("survey wall is already open");
    return;
  }
  if (placement.code != 0 || !placement.hasSurvey) {
    log::Warn("survey wall: the placement has no survey to show");
    return;
  }
  auto tpl = Template::Load(kPanelTemplate);
  GameObject* go = tpl ? tpl->Instantiate() : nullptr;
  SurveyWallPanel* panel = go ? go->GetComponent<SurveyWallPanel>() : nullptr;
  if (!panel) {
    log::Error(std::string("survey wall: the panel ") + kPanelTemplate + " is missing");
    // The template may build without the panel component; its object is then removed again.
    if (go) GameObject::Destroy(go);
    return;
  }
  GameObject::DontDestroyOnLoad(go);
  panel_.Reset(panel);
  // The panel may outlive this back-end (a new one installed while it shows): it reports to the wall.
  panel->onSubmitted = [placement](const SurveyReward& reward) {
    SurveyWall::Get().PostReward(reward);
    SurveyWall::Get().PostDismissed(placement);
  };
  panel->onClosed = [placement] { SurveyWall::Get().PostDismissed(placement); };
  SurveyWall::Get().PostOpened(placement);
}

}  // namespace engine
