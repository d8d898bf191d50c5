#pragma once
// The engine: owns the scene, the routine runner and the frame loop.
//
// One frame: input systems -> UI event systems -> fixed steps (0.02 s of scaled game time each,
// as many as the accumulated time needs; routines waiting for a fixed step resume after each) ->
// Update -> routines -> post-update systems (tweens) -> LateUpdate -> render systems ->
// end-of-frame systems -> deferred destruction.
//
// Between a Background event and the next Return the application is away, as a phone app is once
// it is sent to the background: frames pass only real time, so nothing in the game moves or earns.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Time.h"

namespace engine {

enum class FrameStage { Input, PreUpdate, FixedStep, PostUpdate, Render, EndOfFrame };
enum class AppEvent { Background, Return, Quit };

class Scene {
 public:
  std::vector<std::unique_ptr<GameObject>>& roots() { return roots_; }
  GameObject* FindRoot(std::string_view name) const;
  // Finds an object by slash path from the roots ("UIRootTwoD/Canvas").
  GameObject* Find(std::string_view path) const;
  // The first component of type T in scene order; objects marked for destruction are skipped.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (auto& r : roots_)
      if (auto* t = FindIn<T>(*r, includeInactive)) return t;
    return nullptr;
  }

 private:
  template <class T>
  static T* FindIn(const GameObject& go, bool includeInactive) {
    if (go.pendingDestroy() || (!includeInactive && !go.activeSelf())) return nullptr;
    if (auto* t = go.GetComponent<T>()) return t;
    for (auto& ch : go.children())
      if (auto* t = FindIn<T>(*ch, includeInactive)) return t;
    return nullptr;
  }
  friend class Engine;
  friend class GameObject;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

class Engine {
 public:
  static Engine& Get();

  Scene& scene() { return scene_; }
  Scheduler& scheduler() { return scheduler_; }

  // Advances one frame by `realDeltaSeconds` of real time.
  void Frame(double realDeltaSeconds);
  // Runs frames of `frameSeconds` real time until `gameSeconds` of game time have passed
  // (tests and headless runs); returns at once while the application is in the background.
  void RunFor(double gameSeconds, double frameSeconds = 1.0 / 30.0);

  // Systems of the platform layer hook into the frame; they are called in registration order.
  int AddSystem(FrameStage stage, std::function<void()> fn);
  void RemoveSystem(int id);

  // Application events: delivered to engine listeners first, then to every live component.
  int AddAppListener(std::function<void(AppEvent)> fn);
  void RemoveAppListener(int id);
  void RaiseAppEvent(AppEvent e);
  // Between a Background event and the next Return.
  bool inBackground() const { return inBackground_; }
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Marks every root object that is not kept across loads for destruction (it goes at the end of
  // the frame and gets no more updates), then instantiates the scene template.
  bool LoadScene(const std::string& templatePath);

  // Tears everything down: scene, routines, systems, time. Tests start from here.
  void Reset();

  // Bookkeeping used by GameObject and Component.
  void Track(Component* c);
  void Untrack(Component* c);
  // After a component's OnEnable was delivered or taken back (enabledCalled_ changed).
  void EnabledChanged(Component* c);
  void ScheduleDestroy(GameObject* go);
  void ScheduleDestroy(Component* c);
  void ProcessDestroys();

 private:
  Engine();
  ~Engine() { Reset(); }
  struct System {
    int id;
    FrameStage stage;
    std::function<void()> fn;
  };
  void RunStage(FrameStage stage);
  // The frame lists: every component with frame callbacks (application events), then those the
  // fixed, update and late passes visit.
  enum { kLiveList, kFixedList, kUpdateList, kLateList, kLists };
  template <class F>
  void ForEachLive(int list, F&& f);
  void List(Component* c, int list);
  void Unlist(Component* c, int list);

  Scene scene_;
  Scheduler scheduler_;
  // Systems live apart from the list, so that one running stays where it is while systems are added
  // or removed; one removed during a stage waits in removed_ until the stage ends.
  std::vector<std::unique_ptr<System>> systems_;
  std::vector<std::unique_ptr<System>> removed_;
  int runningStages_ = 0;
  std::array<size_t, static_cast<size_t>(FrameStage::EndOfFrame) + 1> stageSystems_{};  // systems_ per stage
  std::vector<std::pair<int, std::function<void(AppEvent)>>> appListeners_;
  std::vector<Component*> lists_[kLists];
  // Where a walk over each list is (valid while walking_).
  ptrdiff_t cursor_[kLists] = {};
  bool walking_[kLists] = {};
  uint64_t nextSeq_ = 0;
  std::vector<Weak<GameObject>> destroyObjects_;
  std::vector<Weak<Component>> destroyComponents_;
  // Compensated sums keep hours of small frame steps exact enough that game time, fixed steps and
  // RunFor agree to the step.
  struct ClockSum {
    double carry = 0;
    void Add(double& sum, double x) {
      double y = x - carry;
      double t = sum + y;
      carry = (t - sum) - y;
      sum = t;
    }
  };
  ClockSum gameClock_, realClock_, fixedClock_;
  double fixedAccumulator_ = 0;
  int nextId_ = 1;
  bool quitRequested_ = false;
  bool inBackground_ = false;
};

}  // namespace engine
