/*
 * Passes survey calls out to the installed back-end and brings its events back to the listeners.
 * Calls go straight through BackendFor; events are queued under mutex_ from any thread, and Pump,
 * run each frame by the system Attach registers, hands them on. The mutex guards only the queue:
 * the back-end, the listeners and the system id are for the main thread alone.
 */
#include "engine/SurveyWall.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SurveyWallSimulator.h"
#ifdef __ANDROID__
#include "engine/android/SurveyWallAndroid.h"
#endif

namespace engine {

bool IsSurveyWallKey(std::string_view value) {
  return value.size() == 32 && std::all_of(value.begin(), value.end(),
                                           [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Never destroyed, like the native bridge: components reach it while the scene is torn down at exit.
union SurveyWallStorage {
  SurveyWall wall;
  SurveyWallStorage() : wall() {}
  // A union does not destroy its members by itself, so this empty body leaves `wall` alive through
  // exit.
  ~SurveyWallStorage() {}
};

SurveyWall& SurveyWall::Get() {
  static SurveyWallStorage storage;
  return storage.wall;
}

void SurveyWall::SetBackend(std::unique_ptr<SurveyWallBackend> backend) { backend_ = std::move(backend); }

// Logs and returns null when no back-end is installed, so the callers just skip the call; nothing
// is kept for sending later.
SurveyWallBackend* SurveyWall::BackendFor(std::string_view call) const {
  if (!backend_) log::Error("survey wall back-end is missing, " + std::string(call) + " is not sent");
  return backend_.get();
}

void SurveyWall::Configure(const std::string& apiToken) {
  if (auto* b = BackendFor("configure")) b->Configure(apiToken);
}

void SurveyWall::SetUserIdentifier(const std::string& userIdentifier) {
  if (auto* b = BackendFor("setUserIdentifier")) b->SetUserIdentifier(userIdentifier);
}

void SurveyWall::InitPlacement(const std::string& placementId) {
  if (auto* b = BackendFor("initPlacement")) b->InitPlacement(placementId);
}

void SurveyWall::ShowSurveyWall(const SurveyPlacement& placement) {
  if (auto* b = BackendFor("showSurveyWall")) b->ShowSurveyWall(placement);
}

void SurveyWall::Post(Event e) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(e));
}

void SurveyWall::PostPlacementReady(SurveyPlacement placement) {
  Post({Kind::PlacementReady, std::move(placement), {}});
}
void SurveyWall::PostOpened(SurveyPlacement placement) { Post({Kind::Opened, std::move(placement), {}}); }
void SurveyWall::PostDismissed(SurveyPlacement placement) { Post({Kind::Dismissed, std::move(placement), {}}); }
void SurveyWall::PostReward(SurveyReward reward) { Post({Kind::Reward, {}, std::move(reward)}); }

size_t SurveyWall::Pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

// False means the event had no listener; it is lost, not queued again.
bool SurveyWall::Deliver(const Event& e) const {
  // A copy: the listener may replace the listeners while it runs.
  Listeners l = listeners_;
  switch (e.kind) {
    case Kind::PlacementReady:
      if (!l.placementReady) return false;
      l.placementReady(e.placement);
      return true;
    case Kind::Opened:
      if (!l.opened) return false;
      l.opened(e.placement);
      return true;
    case Kind::Dismissed:
      if (!l.dismissed) return false;
      l.dismissed(e.placement);
      return true;
    case Kind::Reward:
      if (!l.reward) return false;
      l.reward(e.reward);
      return true;
  }
  return false;
}

size_t SurveyWall::Pump() {
  // Ticked before the queue is looked at, so events posted from inside Tick go out in this same
  // pump.
  if (backend_) backend_->Tick();
  {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return 0;  // the usual frame, without a deque made and dropped
  }
  std::deque<Event> batch;
  {
    std::lock_guard lock(mutex_);
    // Swapping empties the queue in one step and frees the lock before any listener runs. A
    // listener that posts an event would otherwise lock the same mutex twice on one thread.
    batch.swap(queue_);
  }
  size_t delivered = 0;
  // The bool counts as 0 or 1: three events of which two have a listener give 2.
  for (const Event& e : batch) delivered += Deliver(e);
  return delivered;
}

void SurveyWall::Attach() {
  Engine& eng = Engine::Get();
  // The earlier system goes first, so attaching twice does not pump twice per frame.
  if (systemId_) eng.RemoveSystem(systemId_);
  systemId_ = eng.AddSystem(FrameStage::PreUpdate, [this] { Pump(); });
}

void SurveyWall::Detach() {
  if (systemId_) Engine::Get().RemoveSystem(systemId_);
  systemId_ = 0;
}

void SurveyWall::Reset() {
  Detach();
  // The back-end is destroyed before the queue is cleared and outside the lock, so an event it
  // posts while shutting down neither blocks nor survives.
  backend_.reset();
  listeners_ = {};
  std::lock_guard lock(mutex_);
  queue_.clear();
}

std::unique_ptr<SurveyWallBackend> MakePlatformSurveyWall() {
#ifdef __ANDROID__
  // Null here means no back-end: once installed, it makes later calls log as not sent.
  if (auto sdk = MakeAndroidSurveyWall()) return sdk;
  log::Error("survey wall: the Android SDK is not reachable; surveys are off");
  return nullptr;
#else
  return std::make_unique<SurveyWallSimulator>();
#endif
}

}  // namespace engine
