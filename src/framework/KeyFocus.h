#pragma once
// Keyboard focus on the buttons of the topmost window (the main window on the main screen): Tab
// moves it to the next button in reading order (top to bottom, then left to right), Shift+Tab to
// the previous one, both wrapping round; Enter or Space press the focused button as a tap on it
// would, so the button's own logic runs (one that is not interactable refuses). Only buttons that
// can be pressed and show on the screen take the focus. The focused button shows its hover look
// and a ring round it. The focus is dropped when its button goes (hidden, disabled, destroyed) and
// when a window opens or closes; the new topmost window gets it on the next Tab. A focused text
// field keeps Tab, Enter and Space for itself.
#include <vector>

namespace engine {
class Button;
}

namespace KeyFocus {
inline constexpr int kEnter = 13;
inline constexpr int kSpace = 32;
// The buttons Tab walks now, in order.
std::vector<engine::Button*> Order();
// The button with the focus, or nothing.
engine::Button* Focused();
// Moves the focus `step` buttons on (-1: back) from the focused one; without one, Tab starts at the
// first button and Shift+Tab at the last. Returns the button that has the focus now.
engine::Button* Move(int step);
// Presses the focused button; false without one, or when it refused.
bool Press();
// Drops the focus (its ring goes).
void Clear();
// Looks at the keys every frame from now until the engine is reset.
void Install();
}  // namespace KeyFocus
