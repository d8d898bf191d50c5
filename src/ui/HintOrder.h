#pragma once
// The turns of the main screen's teaching elements, so that a player sees one at a time. The
// tutorial's cards come first: they show themselves (GuideMgr), and every other element waits from
// the start until the tutorial's last card is done. Then, in this order: the bubble over the city
// (the first-tap hint, or the station hint that takes its place), the finger on the bank, the finger
// on the city button, the finger on the cash entrance, and last the reward balloon.
//
// An owner says that its element is wanted (with how to show and hide it) and when it is done; the
// order shows the first wanted element and keeps the others hidden, still wanted, until their turn
// comes. A waiting element is not lost: a finger comes back once the bubble has gone, a balloon
// starts its flight when its turn comes. A hint that the player leaves unanswered does not keep the
// balloons away for good: once it has shown for kHintSeconds, a waiting balloon takes the screen and
// the hint comes back when the balloon has gone. A flying balloon keeps the screen until it has left
// (its flight cannot pause); the tutorial alone sends it away, and it flies again when its turn is
// back.
#include <array>
#include <functional>

#include "framework/Singleton.h"

enum class HintKind { StationTip, BankFinger, CityFinger, CashFinger, Balloon };

class HintOrder : public Singleton<HintOrder> {
 public:
  struct Element {
    // Shows (true) or hides (false) the element.
    std::function<void(bool)> show;
    // Optional: the owner has finished with the element without saying so (a press elsewhere).
    std::function<bool()> done;
  };

  // The element is wanted; it shows now if it is its turn.
  void Want(HintKind kind, Element element);
  // The element is no longer wanted: hidden if it showed, and the next one gets its turn.
  void Drop(HintKind kind);
  bool Wanted(HintKind kind) const { return slot(kind).wanted; }
  bool Showing(HintKind kind) const { return slot(kind).shown; }
  static constexpr float kHintSeconds = 15;

  // Gives the screen to the element whose turn it is. Runs at every change and every frame with the
  // frame's seconds (the tutorial's progress is read, not told).
  void Refresh(float elapsed = 0);
  // Forgets every element without touching them (the main screen is made anew).
  void Clear();

 private:
  static constexpr int kKinds = static_cast<int>(HintKind::Balloon) + 1;
  struct Slot {
    Element element;
    bool wanted = false;
    bool shown = false;
  };
  Slot& slot(HintKind kind) { return slots_[static_cast<size_t>(kind)]; }
  const Slot& slot(HintKind kind) const { return slots_[static_cast<size_t>(kind)]; }
  static bool TutorialHolds();
  // The element that has the screen, or -1 for none.
  int Turn() const;

  std::array<Slot, kKinds> slots_;
  // How long the element that has the screen has had it.
  float turnSeconds_ = 0;
  bool refreshing_ = false;
  bool again_ = false;
};
