#pragma once
// Routines: C++20 coroutines that the engine advances frame by frame.
//
//   engine::Routine Blink(Component* c) {
//     while (true) { co_await engine::WaitForSeconds{0.5}; ... }
//   }
//   component->StartCoroutine(Blink(component));
//
// A routine runs synchronously up to its first wait. Waits: `co_await NextFrame{}`,
// `WaitForSeconds{s}` (scaled game time; 0 means the next frame), `WaitForSecondsRealtime{s}`,
// `WaitForFixedUpdate{}` (resumes right after the next fixed step), `WaitUntil{pred}`,
// another routine (`co_await Child()`, started on the same component; the caller resumes in the
// same pass in which it ends) or a handle of a routine already running (`co_await handle`; when
// that one is stopped rather than ending, the caller resumes on the next frame).
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
struct RoutineState;

struct NextFrame {};
struct WaitForSeconds {
  double seconds = 0;
};
struct WaitForSecondsRealtime {
  double seconds = 0;
};
struct WaitForFixedUpdate {};
struct WaitUntil {
  std::function<bool()> predicate;
};

class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool Valid() const { return state_ != nullptr; }
  // True once the routine ended by itself or was stopped.
  bool IsDone() const;
  const std::string& Name() const;
  const std::shared_ptr<RoutineState>& State() const { return state_; }
  bool operator==(const RoutineHandle& o) const { return state_ == o.state_; }

 private:
  std::shared_ptr<RoutineState> state_;
};

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, FixedStep, Until, Child };

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0;
    uint64_t mark = 0;  // frame or fixed-step count at suspension
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> child;
    RoutineState* self = nullptr;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    struct Awaiter {
      bool ready = false;
      bool await_ready() const noexcept { return ready; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    Awaiter await_transform(NextFrame);
    Awaiter await_transform(WaitForSeconds w);
    Awaiter await_transform(WaitForSecondsRealtime w);
    Awaiter await_transform(WaitForFixedUpdate);
    Awaiter await_transform(WaitUntil w);
    Awaiter await_transform(Routine child);
    Awaiter await_transform(RoutineHandle h);
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();
  bool Valid() const { return static_cast<bool>(h_); }
  Handle Release() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_{};
};

// The engine's routine runner; one per Engine.
class Scheduler {
 public:
  ~Scheduler();
  // Starts `routine` on `owner` (may be null for an engine-level routine) and runs it to its
  // first wait.
  RoutineHandle Start(Component* owner, Routine routine, std::string name = {});
  void Stop(const RoutineHandle& h);
  void StopByName(const Component* owner, std::string_view name);
  void StopAllOf(const Component* owner);
  // Resumes every routine whose frame wait is over (once per frame, after Update).
  void TickFrame();
  // Resumes every routine waiting for a fixed step (after each fixed step).
  void TickFixed();
  void Clear();
  size_t Count() const;

 private:
  void Resume(RoutineState& s);
  void WakeWaiters(RoutineState& s);
  void Finish(RoutineState& s);
  void Compact();
  std::vector<std::shared_ptr<RoutineState>> routines_;
};

}  // namespace engine
