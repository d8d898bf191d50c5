#pragma once
// The routine runner on the persistent start-up object. Routines started here survive scene
// changes; their twin in the SDK layer has its own instance.
#include <string_view>

#include "engine/Routine.h"
#include "framework/Singleton.h"

template <class Self>
class BasicCoDelegator : public SingletonMonoBehavior<Self> {
 public:
  // The duplicate check of every scene-component singleton; the survivor is kept across scene loads
  // (it normally sits on the persistent start-up object already).
  void Awake() override {
    SingletonMonoBehavior<Self>::Awake();
    if (SingletonMonoBehavior<Self>::Instance() == static_cast<Self*>(this))
      engine::GameObject::DontDestroyOnLoad(this->gameObject());
  }

  static engine::RoutineHandle Coroutine(engine::Routine routine, std::string name = {}) {
    return SingletonMonoBehavior<Self>::Instance()->StartCoroutine(std::move(routine), std::move(name));
  }
  static void StopCoroutineEx(const engine::RoutineHandle& handle) {
    SingletonMonoBehavior<Self>::Instance()->StopCoroutine(handle);
  }
  static void StopCoroutineEx(std::string_view name) { SingletonMonoBehavior<Self>::Instance()->StopCoroutine(name); }
};

class CoDelegator : public BasicCoDelegator<CoDelegator> {
  ZR_COMPONENT(CoDelegator)
};

namespace Vuxa {
class CoDelegator : public BasicCoDelegator<Vuxa::CoDelegator> {
 public:
  static constexpr const char* kTypeName = "Vuxa.CoDelegator";
  const char* TypeName() const override { return kTypeName; }
};
}  // namespace Vuxa
