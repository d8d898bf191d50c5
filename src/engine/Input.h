#pragma once
// Keys pressed for the frame about to run. The platform reports key presses between frames;
// a press counts for the next frame (all of its fixed steps and its update) and is gone after it.
// Key codes are the platform's: ASCII for letters (lower case) and digits.
namespace engine {

class Input {
 public:
  // Takes the platform's key hook when nobody holds it (safe to call again).
  static void Attach();
  // A key went down (the platform hook, tests and tools).
  static void KeyDown(int key);
  // The key went down for the current frame.
  static bool GetKeyDown(int key);
  // Some key went down for the current frame.
  static bool anyKeyDown();
  static void Reset();
};

}  // namespace engine
