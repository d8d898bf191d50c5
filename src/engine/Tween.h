#pragma once
// Tweens: values animated over time, driven once per frame after the routines (PostUpdate).
//
//   engine::DOScale(window->transform(), 1, 0.3f).SetUpdate(true).OnComplete([&] { ... });
//   auto seq = engine::Tweens::NewSequence();
//   seq.Append(engine::DOLocalMove(t, {0, 200, 0}, 0.5f)).Join(engine::DOFade(group, 0, 0.5f))
//      .AppendCallback([] { ... });
//
// A tween waits its delay, then captures its start value (at its first update, so a value changed
// between creation and that update is taken into account), and runs `duration` seconds of game
// time, or of real time after SetUpdate(true) (real-time tweens go on while the time scale is 0).
// The default ease is OutQuad. A tween created during a frame starts counting from that moment.
//
// Target tracking: the convenience functions track the object or component they animate, and
// SetTarget adds another. Once a tracked target is destroyed the tween stops without calling
// anything, so a callback never runs on a dead window. Tweens::Kill(target) stops every tween whose
// key is that target (the animated object for the transform tweens, the component for the
// others, or whatever SetTarget named last).
//
// Kill(false) stops where it is and calls OnKill; Kill(true) (or Complete()) jumps to the end value
// first and calls OnComplete, then OnKill. A tween added to a sequence is driven by the sequence only.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  OutBack
};
constexpr Ease kDefaultEase = Ease::OutQuad;
// Maps linear progress t (0..1) to eased progress.
float EaseValue(Ease ease, float t);

// The shared state of one tween or sequence. Game code holds it through Tweener / Sequence.
class TweenCore {
 public:
  enum class State { Playing, Completed, Killed };
  virtual ~TweenCore() = default;

  float duration = 0;
  float delay = 0;
  Ease ease = kDefaultEase;
  bool realTime = false;
  std::function<void()> onStart, onUpdate, onComplete, onKill;

  State state() const { return state_; }
  bool done() const { return state_ != State::Playing; }
  bool nested() const { return parent_ != nullptr; }
  bool started() const { return started_; }
  // Seconds run so far, delay included.
  double position() const { return position_; }
  double TotalLength() const { return static_cast<double>(delay) + duration; }

  void SetRealTime(bool on);
  void SetTargetKey(const void* key) { key_ = key; }
  void Track(std::weak_ptr<LifeToken> life) { lives_.push_back(std::move(life)); }
  const void* key() const { return key_; }
  bool TargetGone() const;

  // Moves to `position` seconds (delay included; never backwards). Returns true once done.
  bool Goto(double position);
  // Advances by the time its clock moved since the last call (top-level tweens).
  void Tick();
  void Complete();
  void Kill(bool complete);
  // Stops without calling anything (its target is gone, or the runner is torn down).
  void Drop();

 protected:
  // Captures the start value, at the first update after the delay.
  virtual void Startup() {}
  // Shows progress t (0..1, linear) that is `seconds` into the tween (delay excluded).
  virtual void Apply(float t, double seconds) = 0;
  virtual void OnDropped() {}
  virtual void OnKilledEarly() {}

 private:
  friend class SequenceCore;
  double Now() const;
  void Finish();

  State state_ = State::Playing;
  bool started_ = false;
  double position_ = 0;
  double lastClock_ = 0;
  bool clockSet_ = false;
  const TweenCore* parent_ = nullptr;
  const void* key_ = nullptr;
  std::vector<std::weak_ptr<LifeToken>> lives_;
};

// A value of type T tweened through a getter and a setter.
template <class T>
class ValueTweenCore : public TweenCore {
 public:
  ValueTweenCore(std::function<T()> get, std::function<void(const T&)> set, T end)
      : get_(std::move(get)), set_(std::move(set)), end_(end) {}
  // Starts from this value instead of the one the getter gives.
  void SetFrom(T from) {
    from_ = from;
    fromSet_ = true;
  }

 protected:
  void Startup() override {
    if (!fromSet_ && get_) from_ = get_();
  }
  void Apply(float t, double) override {
    if (set_) set_(Mix(from_, end_, EaseValue(ease, t)));
  }

 private:
  static T Mix(const T& a, const T& b, float e) { return a + (b - a) * e; }
  std::function<T()> get_;
  std::function<void(const T&)> set_;
  T from_{};
  T end_{};
  bool fromSet_ = false;
};

template <>
inline Color ValueTweenCore<Color>::Mix(const Color& a, const Color& b, float e) {
  return {a.r + (b.r - a.r) * e, a.g + (b.g - a.g) * e, a.b + (b.b - a.b) * e, a.a + (b.a - a.a) * e};
}

class SequenceCore : public TweenCore {
 public:
  SequenceCore() { ease = Ease::Linear; }
  // Entries after the sequence started are refused (logged).
  void Add(double at, std::shared_ptr<TweenCore> child, bool join);
  void AddCallback(double at, std::function<void()> fn);
  void AddInterval(double seconds, bool prepend);
  double End() const { return length_; }
  double LastStart() const { return lastStart_; }

 protected:
  void Startup() override;
  void Apply(float t, double seconds) override;
  void OnDropped() override;
  void OnKilledEarly() override;

 private:
  bool Refuse() const;
  struct Entry {
    double at = 0;
    std::shared_ptr<TweenCore> tween;  // null for a callback
    std::function<void()> callback;
    bool fired = false;
  };
  std::vector<Entry> entries_;
  double length_ = 0;
  double lastStart_ = 0;
};

namespace tween_detail {

// Chainable settings shared by Tweener and Sequence. An empty handle ignores every call.
template <class D>
class Controls {
 public:
  D& SetEase(Ease e) {
    return Set([&](TweenCore& c) { c.ease = e; });
  }
  D& SetDelay(float seconds) {
    return Set([&](TweenCore& c) { c.delay = seconds > 0 ? seconds : 0; });
  }
  // true: runs on real time, unaffected by the time scale.
  D& SetUpdate(bool realTime) {
    return Set([&](TweenCore& c) { c.SetRealTime(realTime); });
  }
  D& SetTarget(const GameObject* go) {
    return Set([&](TweenCore& c) {
      c.SetTargetKey(go);
      if (go) c.Track(go->Token());
    });
  }
  D& SetTarget(const Component* comp) {
    return Set([&](TweenCore& c) {
      c.SetTargetKey(comp);
      if (comp) c.Track(comp->Token());
    });
  }
  D& OnStart(std::function<void()> fn) {
    return Set([&](TweenCore& c) { c.onStart = std::move(fn); });
  }
  D& OnUpdate(std::function<void()> fn) {
    return Set([&](TweenCore& c) { c.onUpdate = std::move(fn); });
  }
  D& OnComplete(std::function<void()> fn) {
    return Set([&](TweenCore& c) { c.onComplete = std::move(fn); });
  }
  D& OnKill(std::function<void()> fn) {
    return Set([&](TweenCore& c) { c.onKill = std::move(fn); });
  }

  void Kill(bool complete = false) const {
    if (auto* c = Self().core()) c->Kill(complete);
  }
  void Complete() const {
    if (auto* c = Self().core()) c->Complete();
  }
  // Still running (not completed, killed or dropped).
  bool IsActive() const {
    auto* c = Self().core();
    return c && !c->done();
  }
  bool IsComplete() const {
    auto* c = Self().core();
    return c && c->state() == TweenCore::State::Completed;
  }
  float Duration() const {
    auto* c = Self().core();
    return c ? c->duration : 0;
  }
  // Seconds run so far, delay included.
  double Elapsed() const {
    auto* c = Self().core();
    return c ? c->position() : 0;
  }
  explicit operator bool() const { return Self().core() != nullptr; }

 private:
  template <class F>
  D& Set(F&& f) {
    if (auto* c = static_cast<D&>(*this).core()) f(*c);
    return static_cast<D&>(*this);
  }
  const D& Self() const { return static_cast<const D&>(*this); }
};

}  // namespace tween_detail

// Handle of a tween (shared; copying it refers to the same tween).
class Tweener : public tween_detail::Controls<Tweener> {
 public:
  Tweener() = default;
  explicit Tweener(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}
  TweenCore* core() const { return core_.get(); }
  const std::shared_ptr<TweenCore>& shared() const { return core_; }
  bool operator==(const Tweener& o) const { return core_ == o.core_; }

 private:
  std::shared_ptr<TweenCore> core_;
};

// Handle of a value tween; SetFrom picks the start value.
template <class T>
class ValueTweener : public tween_detail::Controls<ValueTweener<T>> {
 public:
  ValueTweener() = default;
  explicit ValueTweener(std::shared_ptr<ValueTweenCore<T>> core) : core_(std::move(core)) {}
  ValueTweenCore<T>* core() const { return core_.get(); }
  ValueTweener& SetFrom(T from) {
    if (core_) core_->SetFrom(from);
    return *this;
  }
  operator Tweener() const { return Tweener(core_); }  // NOLINT(google-explicit-constructor)

 private:
  std::shared_ptr<ValueTweenCore<T>> core_;
};

// A timeline of tweens and callbacks. Append places after everything so far, Join at the start of
// the entry appended or joined last, Insert at a given time.
class Sequence : public tween_detail::Controls<Sequence> {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<SequenceCore> core) : core_(std::move(core)) {}
  SequenceCore* core() const { return core_.get(); }
  operator Tweener() const { return Tweener(core_); }  // NOLINT(google-explicit-constructor)

  Sequence& Append(const Tweener& t);
  Sequence& Join(const Tweener& t);
  Sequence& Insert(float at, const Tweener& t);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float at, std::function<void()> fn);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);

 private:
  std::shared_ptr<SequenceCore> core_;
};

// The tween runner. It lives on a root object "Tweens" (made on first use, kept across scene
// loads); tearing the engine down drops every tween without calling back.
class Tweens {
 public:
  static Sequence NewSequence();
  static ValueTweener<float> To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
  static ValueTweener<Vec2> To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration);
  static ValueTweener<Vec3> To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration);
  static ValueTweener<Color> To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
  // Calls `fn` once after `seconds` of game time (real time with `realTime`).
  static Tweener DelayedCall(float seconds, std::function<void()> fn, bool realTime = false);

  // Stops the running tweens whose key is `target`; returns how many.
  static int Kill(const void* target, bool complete = false);
  static void KillAll(bool complete = false);
  static bool IsTweening(const void* target);
  // Top-level tweens still running.
  static int ActiveCount();

  // Starts driving a tween (the convenience functions do this).
  static void Play(const std::shared_ptr<TweenCore>& core);
};

// Convenience tweens; each tracks what it animates.
ValueTweener<Vec3> DOLocalMove(Transform& t, Vec3 to, float duration);
ValueTweener<Vec3> DOMove(Transform& t, Vec3 to, float duration);
ValueTweener<Vec3> DOScale(Transform& t, Vec3 to, float duration);
ValueTweener<Vec3> DOScale(Transform& t, float to, float duration);
// Euler angles, component by component (no shortest-path wrapping).
ValueTweener<Vec3> DOLocalRotate(Transform& t, Vec3 toEuler, float duration);
ValueTweener<Vec2> DOAnchorPos(RectTransform& rt, Vec2 to, float duration);
ValueTweener<float> DOFade(CanvasGroup& group, float to, float duration);
// The colour's alpha of an image or text.
ValueTweener<float> DOFade(Graphic& graphic, float to, float duration);
ValueTweener<Color> DOColor(Graphic& graphic, Color to, float duration);
ValueTweener<float> DOFillAmount(Image& image, float to, float duration);

}  // namespace engine
