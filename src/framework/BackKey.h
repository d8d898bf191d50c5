#pragma once
// Escape on the desktop, and Back on Android (the platform reports it as Escape), close the topmost
// window as its close button would: the key clicks that button ("btnClose" or "bt_close"), so the
// window's own closing logic, sound and animation run. A window without a close button, and the
// main screen, ignore the key. A focused text field takes Escape for itself.
#include <vector>

namespace engine {
class Button;
class GameObject;
struct UIDrawItem;
}  // namespace engine

namespace BackKey {
inline constexpr int kKey = 27;  // Escape
// The topmost window drawn (the main window on the main screen): the window of the topmost UI
// graphic that shows, among `items` (the UI in drawing order); nothing when no window shows.
const engine::GameObject* TopWindow(const std::vector<engine::UIDrawItem>& items);
// `go` is `root` or lies below it.
bool Below(const engine::GameObject* go, const engine::GameObject* root);
// A text field has the focus, or took the key for this frame.
bool FieldHasKey(int key);
// The close button the key would press now, or nothing.
engine::Button* Target();
// Clicks Target(); false when there is nothing to close.
bool Press();
// Looks at the key every frame from now until the engine is reset.
void Install();
}  // namespace BackKey
