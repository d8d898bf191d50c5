#pragma once
// Pointer event kinds, the data handed to handlers, and the interface of components that take them.
#include "engine/Math.h"

namespace engine {

class GameObject;

// The engine's numbering of event kinds (the game refers to them by number: down 2, up 3, drag 5).
enum class EventTriggerType {
  PointerEnter = 0,
  PointerExit = 1,
  PointerDown = 2,
  PointerUp = 3,
  PointerClick = 4,
  Drag = 5,
  Drop = 6,
  Scroll = 7,
  UpdateSelected = 8,
  Select = 9,
  Deselect = 10,
  Move = 11,
  InitializePotentialDrag = 12,
  BeginDrag = 13,
  EndDrag = 14,
  Submit = 15,
  Cancel = 16,
};

struct PointerEventData {
  EventTriggerType kind = EventTriggerType::PointerDown;
  Vec2 position;        // screen pixels, origin bottom-left, y up
  Vec2 delta;           // since the previous pointer event, screen pixels
  Vec2 pressPosition;   // where the press began
  Vec2 canvasPosition;  // `position` on the reference canvas
  Vec2 pressCanvasPosition;
  Vec2 scrollDelta;  // wheel notches, y > 0 away from the user
  bool dragging = false;
  bool eligibleForClick = false;
  // Valid during the call only.
  GameObject* pointerCurrentRaycast = nullptr;  // topmost object under the pointer
  GameObject* pointerPress = nullptr;           // the object that took the press
  GameObject* pointerDrag = nullptr;            // the object that takes drags
};

// Components that take pointer events derive from this too. The event system finds handlers by
// walking up from the object under the pointer to the first component that handles the kind.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual bool HandlesPointer(EventTriggerType kind) const = 0;
  virtual void OnPointerEvent(EventTriggerType kind, PointerEventData& data) = 0;
};

}  // namespace engine
