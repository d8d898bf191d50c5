/*
 * Keeps listeners grouped by event kind and calls the matching ones when an event arrives. The
 * entries present also decide which kinds the object claims, so adding a listener can take events
 * away from its ancestors.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/ComponentRegistry.h"

namespace engine {

ZR_REGISTER_COMPONENT(EventTrigger)

EventTrigger::Entry* EventTrigger::FindEntry(EventTriggerType kind) {
  for (auto& e : triggers)
    if (e.eventID == kind) return &e;
  return nullptr;
}

int EventTrigger::AddListener(EventTriggerType kind, Callback::Fn fn, const void* owner) {
  Entry* e = FindEntry(kind);
  if (!e) {
    triggers.emplace_back();
    e = &triggers.back();
    e->eventID = kind;
  }
  return e->callback.AddListener(std::move(fn), owner);
}

void EventTrigger::RemoveListener(EventTriggerType kind, const void* owner) {
  for (auto& e : triggers)
    if (e.eventID == kind) e.callback.RemoveListeners(owner);
}

void EventTrigger::RemoveListenerById(EventTriggerType kind, int id) {
  for (auto& e : triggers)
    if (e.eventID == kind) e.callback.RemoveListener(id);
}

bool EventTrigger::HandlesPointer(EventTriggerType kind) const {
  // An entry counts even with no listeners left: removing listeners keeps the entry, and the kind
  // stays claimed.
  for (auto& e : triggers)
    if (e.eventID == kind) return true;
  return false;
}

void EventTrigger::OnPointerEvent(EventTriggerType kind, PointerEventData& data) {
  // A listener may append entries; those wait for the next event.
  const size_t n = triggers.size();
  // The second bound covers a listener that erases entries: if two shrink to one, the loop ends.
  for (size_t i = 0; i < n && i < triggers.size(); ++i)
    if (triggers[i].eventID == kind) triggers[i].callback.Invoke(data);
}

}  // namespace engine
