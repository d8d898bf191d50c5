#pragma once
// Keys pressed, and the pointer pressed and released, for the frame about to run. The platform
// reports them between frames; each counts for the next frame (all of its fixed steps and its
// update) and is gone after it. A press and its release that both come before one frame both
// count, so a tap shorter than a frame is never lost.
// Key codes are the platform's: ASCII for letters (lower case) and digits.
namespace engine {

class Input {
 public:
  static constexpr int kKeyTab = 9;
  // Shift+Tab: a code of its own, above every code the platform uses (it reports Tab with Shift
  // held as this one, as it reports Android's Back as Escape).
  static constexpr int kKeyShiftTab = (1 << 29) | kKeyTab;
  // Takes the platform's key hook when nobody holds it (safe to call again).
  static void Attach();
  // A key went down (the platform hook, tests and tools).
  static void KeyDown(int key);
  // The key went down for the current frame.
  static bool GetKeyDown(int key);
  // Some key went down for the current frame.
  static bool anyKeyDown();
  // The pointer (mouse button or finger) went down / up (the event system, tests and tools).
  static void PointerDown();
  static void PointerUp();
  // The pointer went down / up for the current frame.
  static bool GetPointerDown();
  static bool GetPointerUp();
  static void Reset();
};

}  // namespace engine
