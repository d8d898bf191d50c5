#pragma once
// Small helpers over the engine: delayed calls and control lookup.
#include <functional>
#include <string_view>
#include <type_traits>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/EventTrigger.h"

class EngineExt {
 public:
  // A routine that waits `delayTime` seconds of game time (0: the next frame), calls `func` once
  // and ends.
  static engine::Routine InvokeCoroutine(std::function<void()> func, float delayTime);
  // Runs that routine on `mo`, so it is dropped when mo's object is deactivated or destroyed first.
  static engine::RoutineHandle DelayCall(engine::Component* mo, std::function<void()> func, float delayTime);

  // The component T of the descendant of `_obj` at the slash path `_target` of child names ("" is
  // `_obj` itself), or nullptr when the path or the component is missing. T may also be GameObject or
  // Transform. Resolves from `_obj`, never from the scene root; logs nothing.
  template <class T>
  static T* GetChildControl(engine::GameObject* _obj, std::string_view _target) {
    engine::GameObject* go = _obj ? _obj->Find(_target) : nullptr;
    if (!go) return nullptr;
    if constexpr (std::is_same_v<T, engine::GameObject>)
      return go;
    else if constexpr (std::is_same_v<T, engine::Transform>)
      return &go->transform();
    else
      return go->GetComponent<T>();
  }

  // GetChildControl for a control that `owner` (a window or row class name) needs: when it is not
  // there, logs "<owner>: missing control <path>" (or "<owner>: control <path> has no <what>" when the
  // object is there without the component) so that a broken template is found, and gives nullptr.
  template <class T>
  static T* NeedChildControl(engine::GameObject* _obj, std::string_view _target, std::string_view owner,
                             std::string_view what = "component") {
    if (T* found = GetChildControl<T>(_obj, _target)) return found;
    ReportMissingControl(_obj, _target, owner, what);
    return nullptr;
  }
  static void ReportMissingControl(engine::GameObject* _obj, std::string_view _target, std::string_view owner,
                                   std::string_view what);

  // The object's component T, added first when it has none; nullptr without an object.
  template <class T>
  static T* AddMissingComponent(engine::GameObject* go) {
    if (!go) return nullptr;
    if (T* t = go->GetComponent<T>()) return t;
    return go->AddComponent<T>();
  }
  template <class T>
  static T* AddMissingComponent(engine::Component* _comp) {
    return _comp ? AddMissingComponent<T>(_comp->gameObject()) : nullptr;
  }

  // Destroys every direct child (gone at the end of the frame).
  static void RemoveAllChildren(engine::GameObject* go);

  // Set the local x (or y) coordinate, keeping the others.
  static void SetPosX(engine::Transform* t, float x);
  static void SetPosY(engine::Transform* t, float y);

  // Adds `action` to the first entry of `eventType`, creating the entry when there is none. The
  // owner key (or the returned id) removes it again. Returns 0 without a component or action.
  static int AddListener(engine::EventTrigger* eventTrigger, engine::EventTriggerType eventType,
                         engine::EventTrigger::Callback::Fn action, const void* owner = nullptr);
  // Removes the owner's actions (or the action with that id) from every entry of `eventType`.
  static void RemoveListener(engine::EventTrigger* eventTrigger, engine::EventTriggerType eventType, const void* owner);
  static void RemoveListener(engine::EventTrigger* eventTrigger, engine::EventTriggerType eventType, int id);
};
