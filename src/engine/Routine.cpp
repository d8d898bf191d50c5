/*
 * Runs coroutines cooperatively: each goes on until it awaits something, and the scheduler resumes
 * it when that condition holds. The await_transform overloads record the wait in the promise;
 * TickFrame() and TickFixed() test it and call Resume(), which alone runs a coroutine's body.
 * Ending or stopping goes through Finish(), which also stops an awaited child and destroys the
 * frame. Finished entries stay listed until TickFrame() compacts the list, so code in between must
 * check `done`.
 */
#include "engine/Routine.h"

#include <algorithm>
#include <cstdlib>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"

namespace engine {

// Shared by the scheduler's list and the handles, so a handle can still ask about a routine whose
// coroutine frame is gone. The promise points back here with a plain pointer.
struct RoutineState : std::enable_shared_from_this<RoutineState> {
  Routine::Handle h{};
  Weak<Component> owner;
  bool hasOwner = false;
  std::string name;
  bool done = false;
  bool running = false;
  bool stopRequested = false;
  std::shared_ptr<RoutineState> child;               // a routine awaited by this one, stopped with it
  std::vector<std::weak_ptr<RoutineState>> waiters;  // routines awaiting this one's end
  Scheduler* scheduler = nullptr;
};

namespace {
// The owner's object was deactivated or destroyed (or is about to be, at the end of the frame).
bool OwnerGone(const RoutineState& s) {
  // A routine started without an owner is never ended on this ground. hasOwner tells that case
  // apart from an owner that has since been destroyed.
  if (!s.hasOwner) return false;
  Component* o = s.owner.Get();
  return !o || !o->gameObject() || !o->gameObject()->liveInHierarchy() || o->pendingDestroy();
}
}  // namespace

// An empty handle counts as done, so awaiting one does not block.
bool RoutineHandle::IsDone() const { return !state_ || state_->done; }

const std::string& RoutineHandle::Name() const {
  static const std::string empty;
  return state_ ? state_->name : empty;
}

void Routine::promise_type::unhandled_exception() {
  log::Error("a routine threw an exception; stopping the game");
  std::abort();
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(NextFrame) {
  wait = WaitKind::NextFrame;
  // The tick compares with a strict greater-than: a wait begun in frame 10 ends in frame 11 at the
  // earliest, even if this frame's pass is still to come.
  mark = Time::frameCount;
  return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForSeconds w) {
  wait = WaitKind::GameSeconds;
  // At time 4.0 a wait of 1.5 is due at 5.5. The frame mark still applies, so a wait of 0 seconds
  // lasts until the next frame.
  until = Time::time + w.seconds;
  mark = Time::frameCount;
  return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  wait = WaitKind::RealSeconds;
  until = Time::realtimeSinceStartup + w.seconds;
  mark = Time::frameCount;
  return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForFixedUpdate) {
  wait = WaitKind::FixedStep;
  // Counts fixed steps, not frames; TickFixed() alone resumes this wait.
  mark = Time::fixedStepCount;
  return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitUntil w) {
  // A condition that already holds costs no frame. An empty predicate waits, and TickFrame() then
  // lets it through one frame later.
  if (w.predicate && w.predicate()) return {true};
  wait = WaitKind::Until;
  predicate = std::move(w.predicate);
  mark = Time::frameCount;
  return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(Routine childRoutine) {
  Component* owner = self && self->hasOwner ? self->owner.Get() : nullptr;
  // The child runs up to its first wait inside this call, under the same owner; if it has ended by
  // then, the parent carries on without waiting.
  RoutineHandle h = self->scheduler->Start(owner, std::move(childRoutine));
  if (h.IsDone()) return {true};
  wait = WaitKind::Child;
  child = h.State();
  child->waiters.push_back(self->weak_from_this());
  // This link makes the child stop along with its parent. Awaiting a handle, as below, does not
  // set it, so that routine outlives a stopped waiter.
  self->child = child;
  return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(RoutineHandle h) {
  if (h.IsDone()) return {true};
  wait = WaitKind::Child;
  child = h.State();
  if (self) child->waiters.push_back(self->weak_from_this());
  return {};
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    // The coroutine held so far is destroyed before the new one is taken over, and the source is
    // emptied so that just one object destroys the frame.
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

Scheduler::~Scheduler() { Clear(); }

RoutineHandle Scheduler::Start(Component* owner, Routine routine, std::string name) {
  auto s = std::make_shared<RoutineState>();
  s->h = routine.Release();
  // An empty routine gives a handle that is already done and never enters the list.
  if (!s->h) {
    s->done = true;
    return RoutineHandle(s);
  }
  s->owner.Reset(owner);
  s->hasOwner = owner != nullptr;
  s->name = std::move(name);
  s->scheduler = this;
  s->h.promise().self = s.get();
  // Listed before its first run, so that code in its body can already find it by owner or name.
  // That first run happens before Start() returns.
  routines_.push_back(s);
  Resume(*s);
  return RoutineHandle(s);
}

void Scheduler::Resume(RoutineState& s) {
  if (s.done) return;
  auto& p = s.h.promise();
  // The old wait is cleared before resuming, because the body records its next wait during
  // resume().
  p.wait = WaitKind::None;
  p.child.reset();
  s.child.reset();
  s.running = true;
  s.h.resume();
  s.running = false;
  // Read before Finish(), which destroys the frame and clears the handle.
  const bool ended = s.h.done();
  if (ended || s.stopRequested) Finish(s);
  // Waiters are woken here when the body ran to its end. After a mere stop, TickFrame() finds the
  // child done and resumes them.
  if (ended) WakeWaiters(s);
}

// A routine that awaited `s` goes on in the same pass in which `s` ended.
void Scheduler::WakeWaiters(RoutineState& s) {
  auto waiters = std::move(s.waiters);
  s.waiters.clear();
  for (auto& w : waiters) {
    auto p = w.lock();
    if (!p || p->done || p->running) continue;
    auto& pr = p->h.promise();
    // The waiter may have moved on to another wait since it registered; resuming it then would cut
    // that wait short.
    if (pr.wait != WaitKind::Child || pr.child.get() != &s) continue;
    if (OwnerGone(*p)) {
      Stop(RoutineHandle(p));
      continue;
    }
    Resume(*p);
  }
}

void Scheduler::Finish(RoutineState& s) {
  if (s.done) return;
  // Set first, so that a nested Stop() or Finish() during the clean-up below returns at once.
  s.done = true;
  if (s.child) {
    auto child = std::move(s.child);
    Stop(RoutineHandle(child));
  }
  if (!s.running && s.h) {
    s.h.destroy();
    s.h = nullptr;
  }
}

void Scheduler::Stop(const RoutineHandle& handle) {
  auto& s = handle.State();
  if (!s || s->done) return;
  if (s->running) {
    // A running frame must not be destroyed beneath its own code. A routine that stops itself
    // therefore runs on to its next wait, where Resume() finishes it.
    s->stopRequested = true;  // finished once it reaches its next wait
    return;
  }
  Finish(*s);
}

void Scheduler::StopByName(const Component* owner, std::string_view name) {
  for (size_t i = 0; i < routines_.size(); ++i) {
    // Index and shared copy rather than iterators: destroying a frame runs its locals'
    // destructors, which could add routines and move the list.
    auto s = routines_[i];
    if (!s->done && s->hasOwner && s->owner.Get() == owner && s->name == name) Stop(RoutineHandle(s));
  }
}

void Scheduler::StopAllOf(const Component* owner) {
  for (size_t i = 0; i < routines_.size(); ++i) {
    auto s = routines_[i];
    if (s->done || !s->hasOwner) continue;
    Component* o = s->owner.Get();
    // Also sweeps up routines whose owner no longer exists.
    if (o == owner || o == nullptr) Stop(RoutineHandle(s));
  }
}

void Scheduler::TickFrame() {
  const size_t n = routines_.size();  // routines started during this pass wait for the next
  // The size is checked again because a resumed routine could clear the list. With 3 routines at
  // the start, a fourth started meanwhile is not visited in this pass.
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    auto s = routines_[i];
    if (s->done) continue;
    if (OwnerGone(*s)) {
      Stop(RoutineHandle(s));
      continue;
    }
    auto& p = s->h.promise();
    bool ready = false;
    switch (p.wait) {
      case WaitKind::None:
      case WaitKind::NextFrame: ready = Time::frameCount > p.mark; break;
      case WaitKind::GameSeconds: ready = Time::frameCount > p.mark && Time::time >= p.until; break;
      case WaitKind::RealSeconds: ready = Time::frameCount > p.mark && Time::realtimeSinceStartup >= p.until; break;
      case WaitKind::FixedStep: break;
      case WaitKind::Until: ready = Time::frameCount > p.mark && (!p.predicate || p.predicate()); break;
      // Catches children that were stopped rather than ended, as those wake nobody themselves.
      case WaitKind::Child: ready = !p.child || p.child->done; break;
    }
    if (ready) Resume(*s);
  }
  Compact();
}

void Scheduler::TickFixed() {
  const size_t n = routines_.size();
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    auto s = routines_[i];
    if (s->done) continue;
    auto& p = s->h.promise();
    // With a mark of 7 the routine resumes at step 8, so several fixed steps within one frame can
    // each advance it.
    if (p.wait != WaitKind::FixedStep || Time::fixedStepCount <= p.mark) continue;
    if (OwnerGone(*s)) {
      Stop(RoutineHandle(s));
      continue;
    }
    Resume(*s);
  }
}

void Scheduler::Compact() {
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](const std::shared_ptr<RoutineState>& s) { return s->done; }),
                  routines_.end());
}

void Scheduler::Clear() {
  for (auto& s : routines_) {
    if (!s->done) {
      // Bypasses Finish(): children are in this same list and get their turn, and no waiter is
      // woken. Handles still held elsewhere now report done.
      s->done = true;
      if (s->h && !s->running) {
        s->h.destroy();
        s->h = nullptr;
      }
    }
  }
  routines_.clear();
}

size_t Scheduler::Count() const {
  // Finished routines can linger until the next Compact(), so the list's size would count too
  // many.
  return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->done; }));
}

}  // namespace engine
