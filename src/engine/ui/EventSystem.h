#pragma once
// Routes pointer and keyboard input to the UI.
//
// A press goes to the topmost raycast target under the pointer (canvas sort order, then hierarchy
// order, later siblings on top), then up the tree to the first component that takes it. Drags go to
// the first component at or above the pressed object that takes drags (a scroll list above a button,
// for example); once the pointer moved more than dragThreshold pixels from the press, the press is
// released without a click. A click is a press and release on the same widget without that drag.
//
// There is one event system (Get() makes it on first use, on a root object "EventSystem" kept across
// scene loads). When awake it takes PlatformWindow::onPointer if nobody has, queues those events and
// handles them in the PreUpdate stage of each frame. Tests and tools call Pointer() directly. Either
// way the press and release edges reach Input at once, for the next frame.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class InputField;
class Selectable;

class EventSystem : public Component {
  ZR_COMPONENT(EventSystem)
 public:
  // Keys the UI understands (the platform's key codes for these are ASCII).
  static constexpr int kKeyBackspace = 8;
  static constexpr int kKeyEnter = 13;
  static constexpr int kKeyEscape = 27;

  static EventSystem& Get();
  static EventSystem* current();

  float dragThreshold = 10;  // window pixels

  void Awake() override;
  void OnDestroy() override;

  // kind 2 down, 3 up, 5 drag (move while pressed), 6 hover (a mouse moving unpressed); x, y in
  // window pixels (top-left origin).
  void Pointer(int kind, float x, float y);
  // Mouse wheel at a window pixel; dy > 0 away from the user.
  void Wheel(float x, float y, float dx, float dy);
  // Typed text (UTF-8) and keys for the focused input field.
  void TextInput(std::string_view utf8);
  void Key(int key);
  // The key went down for the current frame while a text field had the focus: the field keeps it
  // (Enter and Escape end the field's focus before the frame runs).
  bool FieldTookKey(int key) const;
  // A press from the keyboard: the object gets the press, release and click a tap on it would give,
  // so its own logic decides (a widget that is not interactable refuses). False when nothing on
  // the object takes a click.
  bool Submit(GameObject* go);
  // Queued for the next PreUpdate (the platform hook uses this).
  void QueuePointer(int kind, float x, float y);
  void ProcessQueue();

  // What is under a window pixel: the topmost raycast target's object, or nothing.
  GameObject* ObjectAt(float x, float y) const;
  // Every raycast target under the point, topmost first.
  std::vector<GameObject*> RaycastAll(float x, float y) const;

  bool isPointerDown() const { return down_; }
  GameObject* pressedObject() const { return press_.Get(); }
  GameObject* selectedObject() const { return selected_.Get(); }
  void SetSelectedGameObject(GameObject* go);
  // The text field that takes typed keys now, or nothing.
  InputField* FocusedField() const;

 private:
  struct Queued {
    int kind;
    float x, y;
  };
  // Hands the press / release edge to Input (for "was the screen touched this frame").
  static void NoteEdge(int kind);
  void Route(int kind, float x, float y);
  void Down(Vec2 windowPx);
  // The widget under an unpressed mouse shows its hover state; the one it left drops it.
  void Hover(Vec2 windowPx);
  void Move(Vec2 windowPx);
  void Up(Vec2 windowPx);
  void Cancel();
  void Fill(PointerEventData& d, Vec2 windowPx, GameObject* hit) const;

  int systemId_ = 0;
  bool ownsHook_ = false;
  bool active_ = false;
  std::vector<Queued> queue_;
  bool down_ = false;
  bool dragging_ = false;
  bool eligibleForClick_ = false;
  Vec2 pressWindow_;
  Vec2 lastScreen_;
  Vec2 pressScreen_;
  Weak<GameObject> press_;  // handler object of the press
  Weak<GameObject> drag_;   // handler object of drags
  Weak<GameObject> selected_;
  Weak<Selectable> hovered_;
  // Key -> the frame it counts for, for the keys a focused field took.
  std::map<int, uint64_t> fieldKeys_;
};

}  // namespace engine
