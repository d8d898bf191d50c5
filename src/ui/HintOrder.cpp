#include "ui/HintOrder.h"

#include "city/GuideMgr.h"

void HintOrder::Want(HintKind kind, Element element) {
  Slot& s = slot(kind);
  const bool shown = s.shown;
  s.element = std::move(element);
  s.wanted = true;
  // An element asked for again while it shows is shown again (its owner may have set it up anew).
  if (shown && s.element.show) s.element.show(true);
  Refresh();
}

void HintOrder::Drop(HintKind kind) {
  Slot& s = slot(kind);
  s.wanted = false;
  Refresh();
}

void HintOrder::Clear() {
  slots_ = {};
  turnSeconds_ = 0;
}

bool HintOrder::TutorialHolds() { return GuideMgr::HasInstance() && GuideMgr::Instance()->HasHintToCome(); }

int HintOrder::Turn() const {
  if (TutorialHolds()) return -1;
  constexpr int kBalloon = static_cast<int>(HintKind::Balloon);
  const Slot& balloon = slot(HintKind::Balloon);
  if (balloon.wanted && balloon.shown) return kBalloon;
  for (int i = 0; i < kKinds; ++i) {
    const Slot& s = slots_[static_cast<size_t>(i)];
    if (!s.wanted) continue;
    if (i != kBalloon && balloon.wanted && s.shown && turnSeconds_ >= kHintSeconds) return kBalloon;
    return i;
  }
  return -1;
}

void HintOrder::Refresh(float elapsed) {
  // A show or hide that asks for another change is taken up by another round of this pass.
  if (refreshing_) {
    again_ = true;
    return;
  }
  refreshing_ = true;
  turnSeconds_ += elapsed;
  do {
    again_ = false;
    for (Slot& s : slots_)
      if (s.wanted && s.element.done && s.element.done()) s.wanted = false;
    const int turn = Turn();
    for (int i = 0; i < kKinds; ++i) {
      Slot& s = slots_[static_cast<size_t>(i)];
      const bool on = i == turn;
      if (s.shown == on) continue;
      if (on) turnSeconds_ = 0;
      s.shown = on;
      if (s.element.show) s.element.show(on);
    }
  } while (again_);
  refreshing_ = false;
}
