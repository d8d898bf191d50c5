/*
 * Gathers null-tolerant shortcuts over engine objects: each call that takes an object or component
 * checks it first, so callers can pass on the result of a failed lookup. Only ReportMissingControl
 * answers a missing object with a log line.
 */
#include "framework/EngineExt.h"

#include <fmt/format.h>

#include "engine/Log.h"

#include <vector>

// The callback is taken by value so that it lives in the coroutine's own frame during the wait; a
// reference could outlive the caller's object.
engine::Routine EngineExt::InvokeCoroutine(std::function<void()> func, float delayTime) {
  co_await engine::WaitForSeconds{delayTime};
  if (func) func();
}

engine::RoutineHandle EngineExt::DelayCall(engine::Component* mo, std::function<void()> func, float delayTime) {
  // Without a component there is nothing to run the routine on: `func` is dropped uncalled and the
  // handle is empty.
  if (!mo) return {};
  return mo->StartCoroutine(InvokeCoroutine(std::move(func), delayTime));
}

void EngineExt::RemoveAllChildren(engine::GameObject* go) {
  if (!go) return;
  // The pointers are copied first so that the loop does not depend on the child list staying
  // unchanged while Destroy runs.
  std::vector<engine::GameObject*> children;
  children.reserve(go->children().size());
  for (const auto& ch : go->children()) children.push_back(ch.get());
  for (engine::GameObject* ch : children) engine::GameObject::Destroy(ch);
}

void EngineExt::SetPosX(engine::Transform* t, float x) {
  if (t) t->localPosition.x = x;
}

void EngineExt::SetPosY(engine::Transform* t, float y) {
  if (t) t->localPosition.y = y;
}

int EngineExt::AddListener(engine::EventTrigger* eventTrigger, engine::EventTriggerType eventType,
                           engine::EventTrigger::Callback::Fn action, const void* owner) {
  if (!eventTrigger || !action) return 0;
  return eventTrigger->AddListener(eventType, std::move(action), owner);
}

void EngineExt::RemoveListener(engine::EventTrigger* eventTrigger, engine::EventTriggerType eventType,
                               const void* owner) {
  if (eventTrigger) eventTrigger->RemoveListener(eventType, owner);
}

void EngineExt::RemoveListener(engine::EventTrigger* eventTrigger, engine::EventTriggerType eventType, int id) {
  if (eventTrigger) eventTrigger->RemoveListenerById(eventType, id);
}

void EngineExt::ReportMissingControl(engine::GameObject* _obj, std::string_view _target, std::string_view owner,
                                     std::string_view what) {
  if (_obj && _obj->Find(_target))
    engine::log::Warn(fmt::format("{0}: control {1} has no {2}", owner, _target, what));
  else
    engine::log::Warn(fmt::format("{0}: missing control {1}", owner, _target));
}
