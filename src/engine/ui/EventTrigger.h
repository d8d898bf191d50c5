#pragma once
// A pointer-event component with handlers by event kind: a list of entries, each an event kind with
// its listeners. It takes only the kinds it has entries for, so an object with only a press entry
// leaves drags to a scroll list above it.
#include <deque>

#include "engine/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class EventTrigger : public Component, public PointerHandler {
  ZR_COMPONENT(EventTrigger)
 public:
  using Callback = UIEvent<PointerEventData&>;
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    Callback callback;
  };
  // A deque, so an entry added by a listener during a dispatch leaves the others in place.
  std::deque<Entry> triggers;

  // Adds `fn` to the first entry of that kind, creating the entry (appended) when there is none.
  // Returns the listener's id within that entry.
  int AddListener(EventTriggerType kind, Callback::Fn fn, const void* owner = nullptr);
  // Removes the owner's listeners from every entry of that kind.
  void RemoveListener(EventTriggerType kind, const void* owner);
  // Removes the listener with this id from every entry of that kind.
  void RemoveListenerById(EventTriggerType kind, int id);
  Entry* FindEntry(EventTriggerType kind);

  bool HandlesPointer(EventTriggerType kind) const override;
  void OnPointerEvent(EventTriggerType kind, PointerEventData& data) override;
};

}  // namespace engine
