/*
 * Animates values over time, alone or arranged in sequences. Tweens::Play hands a core to a single
 * runner object, which ticks it once per frame after Update; Tick turns clock time into a
 * position, and Goto applies that position and fires the callbacks. A sequence is itself a core
 * that forwards its position to its children, which the runner then leaves alone. A core ends by
 * finishing, by Kill or by Drop, and any user callback may end it midway, so code that calls out
 * checks done() again afterwards.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Sums of frame times are not exact; a tween this close to its end has reached it.
constexpr double kEndSlack = 1e-6;
}  // namespace

// Input is clamped to 0..1, but the result need not be: OutBack at t = 0.5 has u = -0.5 and gives
// 1 - 0.338 + 0.425, about 1.09, before settling at 1. Setters with a fixed range must clamp for
// themselves.
float EaseValue(Ease ease, float t) {
  t = Clamp01(t);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi * 0.5f);
    case Ease::OutSine: return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) * 0.5f;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - (-2 * t + 2) * (-2 * t + 2) * 0.5f;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      float u = -2 * t + 2;
      return 1 - u * u * u * 0.5f;
    }
    case Ease::OutBack: {
      constexpr float c1 = 1.70158f, c3 = c1 + 1;
      float u = t - 1;
      return 1 + c3 * u * u * u + c1 * u * u;
    }
  }
  return t;
}

// ---- TweenCore ----

double TweenCore::Now() const { return realTime ? Time::realtimeSinceStartup : Time::time; }

// The two clocks hold unrelated values, so the reference time is taken anew; otherwise the next
// Tick would count the difference between them as elapsed time.
void TweenCore::SetRealTime(bool on) {
  realTime = on;
  lastClock_ = Now();
  clockSet_ = true;
}

// One dead target is enough, whether its token has expired or is marked not alive. A tween that
// tracks nothing is never gone.
bool TweenCore::TargetGone() const {
  for (const auto& w : lives_) {
    auto life = w.lock();
    if (!life || !life->alive) return true;
  }
  return false;
}

void TweenCore::Tick() {
  if (done()) return;
  double now = Now();
  if (!clockSet_) {
    lastClock_ = now;
    clockSet_ = true;
  }
  // A clock that was set back yields no progress instead of a negative step.
  double dt = std::max(0.0, now - lastClock_);
  lastClock_ = now;
  Goto(position_ + dt);
}

// Moves to an absolute position, never backwards, and returns whether the tween is done. With a
// delay of 1 and a duration of 4, position 2 gives seconds = 1 and t = 0.25. A duration of zero
// goes straight to t = 1.
bool TweenCore::Goto(double position) {
  if (done()) return true;
  const double total = TotalLength();
  position_ = std::clamp(std::max(position, position_), 0.0, total);
  if (position_ + kEndSlack >= total) position_ = total;
  if (position_ < delay) return false;
  // Startup and onStart wait until the delay has passed, and run once.
  if (!started_) {
    started_ = true;
    Startup();
    if (onStart) onStart();
    if (done()) return true;
  }
  const double seconds = position_ - delay;
  const float t = duration > 0 ? static_cast<float>(seconds / duration) : 1.0f;
  Apply(t, seconds);
  if (done()) return true;
  if (onUpdate) onUpdate();
  if (done()) return true;
  if (position_ >= total) Finish();
  return done();
}

void TweenCore::Finish() {
  if (done()) return;
  // The state changes before any callback runs, so a callback that calls Kill or Complete on this
  // tween has no effect.
  state_ = State::Completed;
  // Moved out first: a callback may drop the last handle to this tween or start another.
  auto complete = std::move(onComplete);
  auto kill = std::move(onKill);
  onStart = nullptr;
  onUpdate = nullptr;
  if (complete) complete();
  if (kill) kill();
}

// Jumps to the end through Goto, so a tween that had not started still gets its onStart and
// onUpdate before onComplete.
void TweenCore::Complete() {
  if (done()) return;
  Goto(TotalLength());
}

// With `complete` the tween jumps to its end and both onComplete and onKill run. Without it the
// values stay where they are and only onKill runs, after OnKilledEarly has ended any children.
void TweenCore::Kill(bool complete) {
  if (done()) return;
  if (complete) {
    Complete();
    return;
  }
  state_ = State::Killed;
  OnKilledEarly();
  auto kill = std::move(onKill);
  onStart = onUpdate = onComplete = nullptr;
  if (kill) kill();
}

// Ends the tween without calling back, for when its target or the runner is gone. The callbacks
// are released before the children are dropped.
void TweenCore::Drop() {
  if (done()) return;
  state_ = State::Killed;
  onStart = onUpdate = onComplete = onKill = nullptr;
  OnDropped();
}

// ---- SequenceCore ----

bool SequenceCore::Refuse() const {
  if (!started() && !done()) return false;
  log::Warn("Tween: a sequence cannot take entries once it has started");
  return true;
}

// Adds a child that starts at `at`. A child of length 1.5 placed at 2 stretches a shorter sequence
// to 3.5, and a longer one keeps its length. The child must not have started, because from here on
// only the sequence advances it.
void SequenceCore::Add(double at, std::shared_ptr<TweenCore> child, bool join) {
  if (!child || Refuse()) return;
  if (child.get() == this || child->nested() || child->done() || child->started()) {
    log::Warn("Tween: a tween that is running elsewhere cannot join a sequence");
    return;
  }
  child->parent_ = this;
  at = std::max(0.0, at);
  // A joined child leaves lastStart_ alone, so several Joins in a row all line up with the same
  // earlier tween.
  if (!join) lastStart_ = at;
  length_ = std::max(length_, at + child->TotalLength());
  duration = static_cast<float>(length_);
  entries_.push_back({at, std::move(child), nullptr, false});
}

// lastStart_ stays untouched, so a Join after a callback still lines up with the last tween that
// was not joined.
void SequenceCore::AddCallback(double at, std::function<void()> fn) {
  if (!fn || Refuse()) return;
  at = std::max(0.0, at);
  length_ = std::max(length_, at);
  duration = static_cast<float>(length_);
  entries_.push_back({at, nullptr, std::move(fn), false});
}

void SequenceCore::AddInterval(double seconds, bool prepend) {
  if (seconds <= 0 || Refuse()) return;
  if (prepend) {
    // Everything already placed moves back: prepending 1 second turns starts of 0 and 2 into 1 and
    // 3. An appended interval only lengthens the end.
    for (auto& e : entries_) e.at += seconds;
    lastStart_ += seconds;
  }
  length_ += seconds;
  duration = static_cast<float>(length_);
}

void SequenceCore::Startup() {
  // The sort is stable so that entries with the same start run in the order they were added.
  std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.at < b.at; });
}

// Visits each entry whose start has been reached, so one long frame can pass several in order. At
// 2.5 seconds a child placed at 1 is sent to its own position 1.5. Refuse blocks additions once
// started, so the references into entries_ hold while callbacks run.
void SequenceCore::Apply(float, double seconds) {
  // By index: a callback may kill this sequence (which drops the entries it has not reached).
  for (size_t i = 0; i < entries_.size() && !done(); ++i) {
    Entry& e = entries_[i];
    if (seconds + kEndSlack < e.at) continue;
    if (!e.tween) {
      if (!e.fired) {
        // Marked before the call, so the callback cannot fire twice.
        e.fired = true;
        auto fn = e.callback;
        fn();
      }
      continue;
    }
    auto child = e.tween;
    if (child->done()) continue;
    if (child->TargetGone()) {
      child->Drop();
      continue;
    }
    child->Goto(seconds - e.at);
  }
}

void SequenceCore::OnDropped() {
  for (auto& e : entries_)
    if (e.tween) e.tween->Drop();
}

void SequenceCore::OnKilledEarly() {
  for (auto& e : entries_)
    if (e.tween) e.tween->Kill(false);
}

// ---- handles ----

Sequence& Sequence::Append(const Tweener& t) {
  if (core_) core_->Add(core_->End(), t.shared(), false);
  return *this;
}

Sequence& Sequence::Join(const Tweener& t) {
  if (core_) core_->Add(core_->LastStart(), t.shared(), true);
  return *this;
}

Sequence& Sequence::Insert(float at, const Tweener& t) {
  if (core_) core_->Add(at, t.shared(), false);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (core_) core_->AddCallback(core_->End(), std::move(fn));
  return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
  if (core_) core_->AddCallback(at, std::move(fn));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (core_) core_->AddInterval(seconds, false);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (core_) core_->AddInterval(seconds, true);
  return *this;
}

// ---- the runner ----

namespace {

// Owns the playing tweens and advances them from a PostUpdate system. The system captures `this`,
// so it has to be removed when the component is destroyed.
class TweenRunner : public Component {
  ZR_COMPONENT(TweenRunner)
 public:
  std::vector<std::shared_ptr<TweenCore>> tweens;

  void Awake() override {
    systemId_ = Engine::Get().AddSystem(FrameStage::PostUpdate, [this] { Run(); });
  }
  void OnDestroy() override {
    Engine::Get().RemoveSystem(systemId_);
    // The list is emptied before anything is dropped, so code reached from a Drop does not find
    // half-dropped tweens in it.
    auto dropped = std::move(tweens);
    tweens.clear();
    for (auto& t : dropped) t->Drop();
  }

  void Run() {
    // Tweens started by a callback during this pass are first advanced by the next one.
    const size_t n = tweens.size();
    // The size is checked again on each step because KillAll, called from a callback, compacts the
    // list in mid-pass.
    for (size_t i = 0; i < n && i < tweens.size(); ++i) {
      // A copy of the handle keeps the core alive if a callback grows or compacts the list.
      auto t = tweens[i];
      if (t->done() || t->nested()) continue;
      if (t->TargetGone()) {
        t->Drop();
        continue;
      }
      t->Tick();
    }
    Compact();
  }
  void Compact() {
    std::erase_if(tweens, [](const std::shared_ptr<TweenCore>& t) { return t->done() || t->nested(); });
  }

 private:
  int systemId_ = 0;
};

Weak<TweenRunner>& CurrentRunner() {
  static Weak<TweenRunner> runner;
  return runner;
}

// Queries and kills pass false, so asking about tweens never creates the runner. One that is about
// to be destroyed counts as absent, and a new one takes its place when creating.
TweenRunner* Runner(bool create) {
  if (TweenRunner* r = CurrentRunner().Get(); r && !r->pendingDestroy()) return r;
  if (!create) return nullptr;
  GameObject* go = GameObject::Create("Tweens");
  GameObject::DontDestroyOnLoad(go);
  auto* r = go->AddComponent<TweenRunner>();
  CurrentRunner().Reset(r);
  return r;
}

template <class T, class G, class S>
ValueTweener<T> MakeValue(G&& get, S&& set, T end, float duration) {
  auto core = std::make_shared<ValueTweenCore<T>>(std::forward<G>(get), std::forward<S>(set), end);
  core->duration = std::max(0.0f, duration);
  Tweens::Play(core);
  return ValueTweener<T>(core);
}

// The accessors hold raw pointers into the target, so its life token is what stops the tween from
// touching a destroyed object. The key serves only to find the tween in Kill and IsTweening.
template <class T, class G, class S>
ValueTweener<T> Tracked(const void* key, const std::shared_ptr<LifeToken>& life, G&& get, S&& set, T end,
                        float duration) {
  auto tw = MakeValue<T>(std::forward<G>(get), std::forward<S>(set), end, duration);
  tw.core()->SetTargetKey(key);
  tw.core()->Track(life);
  return tw;
}

}  // namespace

void Tweens::Play(const std::shared_ptr<TweenCore>& core) {
  if (!core || core->done() || core->nested()) return;
  core->SetRealTime(core->realTime);  // its clock starts now
  Runner(true)->tweens.push_back(core);
}

Sequence Tweens::NewSequence() {
  auto core = std::make_shared<SequenceCore>();
  Play(core);
  return Sequence(core);
}

ValueTweener<float> Tweens::To(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
  return MakeValue<float>(std::move(get), std::move(set), end, duration);
}

ValueTweener<Vec2> Tweens::To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration) {
  return MakeValue<Vec2>(std::move(get), std::move(set), end, duration);
}

ValueTweener<Vec3> Tweens::To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration) {
  return MakeValue<Vec3>(std::move(get), std::move(set), end, duration);
}

ValueTweener<Color> Tweens::To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
  return MakeValue<Color>(std::move(get), std::move(set), end, duration);
}

// A tween without accessors that waits out its delay and runs `fn` as onComplete. Killing it with
// `complete` therefore runs `fn` at once, and killing it without discards `fn`.
Tweener Tweens::DelayedCall(float seconds, std::function<void()> fn, bool realTime) {
  auto core = std::make_shared<ValueTweenCore<float>>(nullptr, nullptr, 0.0f);
  core->delay = std::max(0.0f, seconds);
  // Has to be set before Play, which takes the starting time from the chosen clock.
  core->realTime = realTime;
  core->onComplete = std::move(fn);
  Play(core);
  return Tweener(core);
}

int Tweens::Kill(const void* target, bool complete) {
  TweenRunner* r = Runner(false);
  if (!r || !target) return 0;
  // Matches are gathered first because Kill runs callbacks that may start tweens and so reallocate
  // the runner's list.
  std::vector<std::shared_ptr<TweenCore>> hit;
  for (auto& t : r->tweens)
    if (!t->done() && !t->nested() && t->key() == target) hit.push_back(t);
  for (auto& t : hit) t->Kill(complete);
  return static_cast<int>(hit.size());
}

void Tweens::KillAll(bool complete) {
  TweenRunner* r = Runner(false);
  if (!r) return;
  // Works on a copy, so tweens started by the kill callbacks survive.
  auto all = r->tweens;
  for (auto& t : all)
    if (!t->nested()) t->Kill(complete);
  r->Compact();
}

bool Tweens::IsTweening(const void* target) {
  TweenRunner* r = Runner(false);
  if (!r || !target) return false;
  return std::any_of(r->tweens.begin(), r->tweens.end(),
                     [&](const auto& t) { return !t->done() && !t->nested() && t->key() == target; });
}

// Nested tweens are left out, so a sequence counts as one however many it holds.
int Tweens::ActiveCount() {
  TweenRunner* r = Runner(false);
  if (!r) return 0;
  return static_cast<int>(
      std::count_if(r->tweens.begin(), r->tweens.end(), [](const auto& t) { return !t->done() && !t->nested(); }));
}

// ---- convenience tweens ----

ValueTweener<Vec3> DOLocalMove(Transform& t, Vec3 to, float duration) {
  GameObject* go = t.gameObject();
  Transform* tr = &t;
  return Tracked<Vec3>(
      go, go->Token(), [tr] { return tr->localPosition; }, [tr](const Vec3& v) { tr->localPosition = v; }, to,
      duration);
}

ValueTweener<Vec3> DOMove(Transform& t, Vec3 to, float duration) {
  GameObject* go = t.gameObject();
  Transform* tr = &t;
  return Tracked<Vec3>(
      go, go->Token(), [tr] { return tr->position(); }, [tr](const Vec3& v) { tr->SetPosition(v); }, to, duration);
}

ValueTweener<Vec3> DOScale(Transform& t, Vec3 to, float duration) {
  GameObject* go = t.gameObject();
  Transform* tr = &t;
  return Tracked<Vec3>(
      go, go->Token(), [tr] { return tr->localScale; }, [tr](const Vec3& v) { tr->localScale = v; }, to, duration);
}

ValueTweener<Vec3> DOScale(Transform& t, float to, float duration) { return DOScale(t, Vec3{to, to, to}, duration); }

ValueTweener<Vec3> DOLocalRotate(Transform& t, Vec3 toEuler, float duration) {
  GameObject* go = t.gameObject();
  Transform* tr = &t;
  return Tracked<Vec3>(
      go, go->Token(), [tr] { return tr->localEulerAngles; }, [tr](const Vec3& v) { tr->localEulerAngles = v; },
      toEuler, duration);
}

ValueTweener<Vec2> DOAnchorPos(RectTransform& rt, Vec2 to, float duration) {
  RectTransform* r = &rt;
  return Tracked<Vec2>(
      r, r->Token(), [r] { return r->anchoredPosition(); }, [r](const Vec2& v) { r->SetAnchoredPosition(v); }, to,
      duration);
}

// Alpha is clamped on every write because an overshooting ease such as OutBack passes beyond the
// end value.
ValueTweener<float> DOFade(CanvasGroup& group, float to, float duration) {
  CanvasGroup* g = &group;
  return Tracked<float>(
      g, g->Token(), [g] { return g->alpha; }, [g](const float& a) { g->alpha = Clamp01(a); }, to, duration);
}

ValueTweener<float> DOFade(Graphic& graphic, float to, float duration) {
  Graphic* g = &graphic;
  return Tracked<float>(
      g, g->Token(), [g] { return g->color.a; }, [g](const float& a) { g->color.a = Clamp01(a); }, to, duration);
}

ValueTweener<Color> DOColor(Graphic& graphic, Color to, float duration) {
  Graphic* g = &graphic;
  return Tracked<Color>(
      g, g->Token(), [g] { return g->color; }, [g](const Color& c) { g->color = c; }, to, duration);
}

ValueTweener<float> DOFillAmount(Image& image, float to, float duration) {
  Image* im = &image;
  return Tracked<float>(
      im, im->Token(), [im] { return im->fillAmount(); }, [im](const float& v) { im->SetFillAmount(v); }, to, duration);
}

}  // namespace engine
