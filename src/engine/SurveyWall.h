#pragma once
// The survey wall: a platform SDK that offers the player paid surveys and reports what happened.
//
// Out: `Configure(apiToken)`, `SetUserIdentifier(id)`, `InitPlacement(placementId)` and
// `ShowSurveyWall(placement)` go to the installed back-end (the Android SDK, or the desktop
// simulator). In: a back-end, from any thread, posts its events (placement ready, wall opened, wall
// dismissed, reward received); they wait in a queue and a PreUpdate system (`Attach`) delivers them
// on the main thread, in the order they were posted, to the listeners. A back-end never calls a
// listener from inside a call.
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace engine {

struct SurveyPlacement {
  std::string id;
  int code = 0;            // 0: the placement is set up; -1: it could not be (bad token, unknown id)
  bool hasSurvey = false;  // a survey wall is available for the user
};

struct SurveyReward {
  int amount = 0;
  std::string currency;
};

// API tokens and placement ids of the survey wall are 32 lowercase hexadecimal digits.
bool IsSurveyWallKey(std::string_view value);

// One back-end of the survey wall. Calls arrive on the main thread.
class SurveyWallBackend {
 public:
  virtual ~SurveyWallBackend() = default;
  virtual void Configure(const std::string& apiToken) = 0;
  virtual void SetUserIdentifier(const std::string& userIdentifier) = 0;
  virtual void InitPlacement(const std::string& placementId) = 0;
  virtual void ShowSurveyWall(const SurveyPlacement& placement) = 0;
  // Main thread, every frame, before the queued events are delivered.
  virtual void Tick() {}
};

class SurveyWall {
 public:
  struct Listeners {
    std::function<void(const SurveyPlacement&)> placementReady;
    std::function<void(const SurveyPlacement&)> opened;
    std::function<void(const SurveyPlacement&)> dismissed;
    std::function<void(const SurveyReward&)> reward;
  };

  static SurveyWall& Get();

  // Installs the back-end calls go to (replacing any earlier one); nullptr removes it.
  void SetBackend(std::unique_ptr<SurveyWallBackend> backend);
  SurveyWallBackend* Backend() const { return backend_.get(); }
  bool HasBackend() const { return backend_ != nullptr; }

  // Without a back-end a call is logged as not sent.
  void Configure(const std::string& apiToken);
  void SetUserIdentifier(const std::string& userIdentifier);
  void InitPlacement(const std::string& placementId);
  void ShowSurveyWall(const SurveyPlacement& placement);

  // An event without a listener is dropped when it is delivered.
  void SetListeners(Listeners listeners) { listeners_ = std::move(listeners); }
  void ClearListeners() { listeners_ = {}; }

  // Any thread: queues an event for the main thread.
  void PostPlacementReady(SurveyPlacement placement);
  void PostOpened(SurveyPlacement placement);
  void PostDismissed(SurveyPlacement placement);
  void PostReward(SurveyReward reward);

  // Main thread: ticks the back-end, then delivers every event queued before the delivery started
  // (one posted meanwhile waits for the next pump). Returns the number handed to a listener.
  size_t Pump();
  size_t Pending() const;

  // Registers the pump as a PreUpdate system of the engine; again (also after an engine reset,
  // which drops every system) leaves exactly one registered.
  void Attach();
  void Detach();
  // Drops the back-end, the listeners and every queued event.
  void Reset();

 private:
  friend union SurveyWallStorage;
  SurveyWall() = default;

  enum class Kind { PlacementReady, Opened, Dismissed, Reward };
  struct Event {
    Kind kind;
    SurveyPlacement placement;
    SurveyReward reward;
  };
  void Post(Event e);
  bool Deliver(const Event& e) const;
  SurveyWallBackend* BackendFor(std::string_view call) const;

  std::unique_ptr<SurveyWallBackend> backend_;
  Listeners listeners_;
  mutable std::mutex mutex_;
  std::deque<Event> queue_;
  int systemId_ = 0;
};

// The survey wall of this platform: the SDK on Android, the simulator on the desktop.
std::unique_ptr<SurveyWallBackend> MakePlatformSurveyWall();

}  // namespace engine
