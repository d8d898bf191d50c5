#pragma once
// Plain singletons (managers) and scene-component singletons.
//
// Singleton<T>::Instance() creates T on first use and keeps it for the whole process.
// SingletonMonoBehavior<T>::Instance() returns the live component, else the first one found in
// the scene, else a new object named after the class carrying a new T (objects marked for
// destruction do not count). Its creation hook (Awake)
// removes a duplicate with the warning "has instance destory " + class name; classes with their
// own creation behaviour override Awake and skip the check.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"

namespace singleton_detail {
// Lets tests start from a fresh process state: every plain singleton registers its reset here.
void RegisterReset(std::function<void()> reset);
void ResetAll();
}  // namespace singleton_detail

class ISingleton {
 public:
  virtual ~ISingleton() = default;
};

template <class T, class Base = ISingleton>
class SingletonOf : public Base {
 public:
  // The common case, an instance already there, is a load and a test at the caller.
  static T& Instance() {
    if (_instance) [[likely]]
      return *_instance;
    return Create();
  }
  // Stays readable while the program's statics are destroyed: a manager going away at exit may ask
  // whether another one is still there.
  static bool HasInstance() { return _instance != nullptr; }

 protected:
  SingletonOf() = default;

 private:
  [[gnu::noinline]] static T& Create() {
    std::unique_ptr<T>& owner = Owner();
    owner = std::make_unique<T>();
    _instance = owner.get();
    singleton_detail::RegisterReset([] { Release(); });
    return *_instance;
  }
  static void Release() {
    Owner().reset();
    _instance = nullptr;
  }
  // The owner is a function-local static, first made when the instance first is, so instances go
  // at exit in the reverse order of their making (one made later, which may use an earlier one,
  // goes first); the plain pointer beside it is never destroyed, so HasInstance can be asked then.
  struct OwnerSlot {
    std::unique_ptr<T> owned;
    ~OwnerSlot() {
      owned.reset();
      _instance = nullptr;
    }
  };
  static std::unique_ptr<T>& Owner() {
    static OwnerSlot slot;
    return slot.owned;
  }
  static inline T* _instance = nullptr;
};

template <class T>
using Singleton = SingletonOf<T, ISingleton>;

template <class T>
class SingletonMonoBehaviorOf : public engine::Component {
 public:
  static T* Instance() {
    // An instance marked for destruction (its scene is being replaced) no longer counts.
    if (T* t = _Instance.Get(); t && !(t->gameObject() && t->gameObject()->pendingDestroyInHierarchy())) return t;
    if (T* found = engine::Engine::Get().scene().FindObjectOfType<T>(true)) {
      _Instance.Reset(found);
      return found;
    }
    auto* go = engine::GameObject::Create(std::string(ClassName()));
    // Adopt before Awake runs so the new component does not see itself as a duplicate.
    auto c = std::make_unique<T>();
    T* raw = c.get();
    _Instance.Reset(raw);
    go->AddComponent(std::move(c));
    return raw;
  }
  static bool HasInstance() { return _Instance.Get() != nullptr; }
  // The class name without its namespace ("Vuxa.CoDelegator" -> "CoDelegator").
  static std::string_view ClassName() {
    std::string_view n = T::kTypeName;
    size_t dot = n.rfind('.');
    return dot == std::string_view::npos ? n : n.substr(dot + 1);
  }

  void Awake() override {
    if (Instance() != static_cast<T*>(this)) {
      engine::log::Warn(std::string("has instance destory ") + std::string(ClassName()));
      engine::GameObject::Destroy(gameObject());
    }
  }

 protected:
  static inline engine::Weak<T> _Instance;
};

template <class T>
using SingletonMonoBehavior = SingletonMonoBehaviorOf<T>;

namespace Vuxa {
// The SDK layer's twins keep their own instances (they are separate template instantiations).
class ISingleton {
 public:
  virtual ~ISingleton() = default;
};
template <class T>
using Singleton = ::SingletonOf<T, Vuxa::ISingleton>;
template <class T>
using SingletonMonoBehavior = ::SingletonMonoBehaviorOf<T>;
}  // namespace Vuxa
