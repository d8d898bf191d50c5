#include "engine/Engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Template.h"

namespace engine {

void Time::Reset() {
  time = 0;
  realtimeSinceStartup = 0;
  deltaTime = 0;
  unscaledDeltaTime = 0;
  timeScale = 1;
  fixedDeltaTime = 0.02f;
  fixedTime = 0;
  frameCount = 0;
  fixedStepCount = 0;
  inFixedStep = false;
}

int64_t Clock::NowMs() {
  if (fixed_) return *fixed_;
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

GameObject* Scene::FindRoot(std::string_view name) const {
  for (auto& r : roots_)
    if (r->name == name && !r->pendingDestroy()) return r.get();
  return nullptr;
}

GameObject* Scene::Find(std::string_view path) const {
  size_t slash = path.find('/');
  GameObject* root = FindRoot(path.substr(0, slash));
  if (!root || slash == std::string_view::npos) return root;
  return root->Find(path.substr(slash + 1));
}

// The log and the preference store are made first so that they outlive the engine: components
// torn down with it at exit may still log and save.
Engine::Engine() {
  log::Flush();
  (void)Prefs();
}

Engine& Engine::Get() {
  static Engine engine;
  return engine;
}

void Engine::Track(Component* c) {
  if (!c->frameCallbacks_) return;
  c->seq_ = nextSeq_++;
  List(c, kLiveList);
}

void Engine::Untrack(Component* c) {
  for (int k = 0; k < kLists; ++k) Unlist(c, k);
}

// The lists are kept in the order the components were made; a walk in progress over a list keeps
// its place when a component goes in or out before it.
void Engine::List(Component* c, int k) {
  if (c->listed_ & (1u << k)) return;
  auto& list = lists_[k];
  auto at = std::lower_bound(list.begin(), list.end(), c->seq_,
                             [](const Component* x, uint64_t seq) { return x->seq_ < seq; });
  const ptrdiff_t pos = at - list.begin();
  list.insert(at, c);
  c->listed_ |= 1u << k;
  if (walking_[k] && pos <= cursor_[k]) ++cursor_[k];
}

void Engine::Unlist(Component* c, int k) {
  if (!(c->listed_ & (1u << k))) return;
  auto& list = lists_[k];
  auto at = std::lower_bound(list.begin(), list.end(), c->seq_,
                             [](const Component* x, uint64_t seq) { return x->seq_ < seq; });
  c->listed_ &= ~(1u << k);
  if (at == list.end() || *at != c) return;
  const ptrdiff_t pos = at - list.begin();
  list.erase(at);
  if (walking_[k] && pos <= cursor_[k]) --cursor_[k];
}

// A pass visits the components that are enabled on an active object (until they are started,
// whatever their class; afterwards only those whose class has the pass's callback).
void Engine::EnabledChanged(Component* c) {
  if (!(c->listed_ & (1u << kLiveList))) return;
  const unsigned has = c->started_ ? c->FrameCallbacks() : unsigned(Component::kAllFrameCallbacks);
  const std::pair<int, unsigned> passes[] = {
      {kFixedList, Component::kFixedUpdate}, {kUpdateList, Component::kUpdate}, {kLateList, Component::kLateUpdate}};
  for (auto [k, bit] : passes) {
    if (c->enabledCalled_ && (has & bit))
      List(c, k);
    else
      Unlist(c, k);
  }
}

// Visits the components of one list that are awake, enabled and live in the hierarchy, in the
// order they were made. Components made during the walk wait for the next one.
template <class F>
void Engine::ForEachLive(int k, F&& f) {
  const uint64_t end = nextSeq_;
  auto& list = lists_[k];
  walking_[k] = true;
  for (cursor_[k] = 0; cursor_[k] < static_cast<ptrdiff_t>(list.size()); ++cursor_[k]) {
    Component* c = list[static_cast<size_t>(cursor_[k])];
    if (c->seq_ >= end) break;
    // One test of the component's own flags (plain reads, so none needs to wait for another);
    // application events reach disabled ones too.
    const bool off = k != kLiveList && !c->enabled_;
    if (c->destroyed_ | c->destroyPending_ | !c->awoken_ | off) continue;
    if (!c->owner_ || !c->owner_->liveInHierarchy()) continue;
    f(c);
  }
  walking_[k] = false;
}

int Engine::AddSystem(FrameStage stage, std::function<void()> fn) {
  int id = nextId_++;
  systems_.push_back(std::make_unique<System>(System{id, stage, std::move(fn)}));
  ++stageSystems_[static_cast<size_t>(stage)];
  return id;
}

void Engine::RemoveSystem(int id) {
  auto gone = std::stable_partition(systems_.begin(), systems_.end(), [&](const auto& s) { return s->id != id; });
  for (auto it = gone; it != systems_.end(); ++it) {
    --stageSystems_[static_cast<size_t>((*it)->stage)];
    if (runningStages_ > 0) removed_.push_back(std::move(*it));  // it may be the one running
  }
  systems_.erase(gone, systems_.end());
}

void Engine::RunStage(FrameStage stage) {
  if (stageSystems_[static_cast<size_t>(stage)] == 0) return;  // most stages of a headless frame
  ++runningStages_;
  const size_t n = systems_.size();
  for (size_t i = 0; i < n && i < systems_.size(); ++i)
    if (System& s = *systems_[i]; s.stage == stage) s.fn();
  if (--runningStages_ == 0) removed_.clear();
}

int Engine::AddAppListener(std::function<void(AppEvent)> fn) {
  int id = nextId_++;
  appListeners_.emplace_back(id, std::move(fn));
  return id;
}

void Engine::RemoveAppListener(int id) {
  appListeners_.erase(
      std::remove_if(appListeners_.begin(), appListeners_.end(), [&](const auto& p) { return p.first == id; }),
      appListeners_.end());
}

void Engine::RaiseAppEvent(AppEvent e) {
  if (e == AppEvent::Background) inBackground_ = true;
  if (e == AppEvent::Return) inBackground_ = false;
  // Components first (the game stamps its times), then engine listeners (the store flushes them).
  ForEachLive(kLiveList, [e](Component* c) {
    switch (e) {
      case AppEvent::Background: c->OnApplicationPause(true); break;
      case AppEvent::Return: c->OnApplicationPause(false); break;
      case AppEvent::Quit: c->OnApplicationQuit(); break;
    }
  });
  auto listeners = appListeners_;
  for (auto& [id, fn] : listeners) fn(e);
}

void Engine::Frame(double realDt) {
  if (realDt < 0) realDt = 0;
  realClock_.Add(Time::realtimeSinceStartup, realDt);
  if (inBackground_) return;
  Time::frameCount++;
  Time::unscaledDeltaTime = static_cast<float>(realDt);
  // A long stall (a debugger, a slow disk) must not flood the game with fixed steps.
  double dt = std::min(realDt, 1.0 / 3.0) * Time::timeScale;

  RunStage(FrameStage::Input);
  RunStage(FrameStage::PreUpdate);

  fixedAccumulator_ += dt;
  // The step as the decimal it was written as (0.02f is 0.0199999996): steps then add up exactly.
  const double step = std::round(static_cast<double>(Time::fixedDeltaTime) * 1e6) / 1e6;
  while (step > 0 && fixedAccumulator_ + 1e-9 >= step) {
    fixedAccumulator_ -= step;
    Time::inFixedStep = true;
    Time::deltaTime = static_cast<float>(step);
    fixedClock_.Add(Time::fixedTime, step);
    ForEachLive(kFixedList, [this](Component* c) {
      if (!c->started_) {
        c->started_ = true;
        EnabledChanged(c);
        c->Start();
        if (!c->isActiveAndEnabled()) return;
      }
      c->FixedUpdate();
    });
    Time::fixedStepCount++;
    RunStage(FrameStage::FixedStep);
    scheduler_.TickFixed();
    Time::inFixedStep = false;
  }

  Time::deltaTime = static_cast<float>(dt);
  gameClock_.Add(Time::time, dt);
  ForEachLive(kUpdateList, [this](Component* c) {
    if (!c->started_) {
      c->started_ = true;
      EnabledChanged(c);
      c->Start();
      if (!c->isActiveAndEnabled()) return;
    }
    c->Update();
  });
  scheduler_.TickFrame();
  RunStage(FrameStage::PostUpdate);
  ForEachLive(kLateList, [](Component* c) {
    if (c->started_) c->LateUpdate();
  });
  RunStage(FrameStage::Render);
  RunStage(FrameStage::EndOfFrame);
  ProcessDestroys();
}

void Engine::RunFor(double gameSeconds, double frameSeconds) {
  double end = Time::time + gameSeconds - 1e-9;
  while (Time::time < end && !quitRequested_ && !inBackground_) {
    double remaining = (end - Time::time) / std::max(Time::timeScale, 1e-6f);
    Frame(std::min(frameSeconds, remaining + 1e-9));
    if (Time::timeScale <= 0) break;  // paused game time would never reach the end
  }
}

void Engine::ScheduleDestroy(GameObject* go) { destroyObjects_.emplace_back(go); }

void Engine::ScheduleDestroy(Component* c) { destroyComponents_.emplace_back(c); }

void Engine::ProcessDestroys() {
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    auto comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& w : comps) {
      Component* c = w.Get();
      if (!c || c->destroyed_) continue;
      scheduler_.StopAllOf(c);
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        EnabledChanged(c);
        c->OnDisable();
      }
      c->destroyed_ = true;
      if (c->awoken_) c->OnDestroy();
      GameObject* owner = c->owner_;
      auto& list = owner->components_;
      list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }), list.end());
      owner->StructureChanged();
    }
    auto objs = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (auto& w : objs)
      if (GameObject* go = w.Get()) GameObject::DestroyImmediate(go);
  }
}

bool Engine::LoadScene(const std::string& templatePath) {
  // Deferred, so that a caller inside an object being dropped (a routine, an Update) returns safely.
  std::vector<GameObject*> drop;
  for (auto& r : scene_.roots_)
    if (!r->keepOnLoad_) drop.push_back(r.get());
  for (GameObject* g : drop) GameObject::Destroy(g);
  auto tpl = Template::Load(templatePath);
  if (!tpl) return false;
  // A scene template is a list of root objects under one node.
  return tpl->InstantiateRoots() > 0;
}

void Engine::Reset() {
  scheduler_.Clear();
  while (!scene_.roots_.empty()) GameObject::DestroyImmediate(scene_.roots_.back().get());
  destroyObjects_.clear();
  destroyComponents_.clear();
  ProcessDestroys();
  if (runningStages_ > 0)
    for (auto& s : systems_) removed_.push_back(std::move(s));
  systems_.clear();
  stageSystems_ = {};
  appListeners_.clear();
  fixedAccumulator_ = 0;
  gameClock_ = realClock_ = fixedClock_ = {};
  quitRequested_ = false;
  inBackground_ = false;
  Time::Reset();
}

}  // namespace engine
