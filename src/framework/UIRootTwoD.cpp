/*
 * Implements the root once for two component classes, each with its own instance_, so one of each
 * can be current. Awake claims that slot and turns the paths into layer handles, which Layer and
 * SortWindow then read. Paths must be deserialized before Awake, as they are resolved only there.
 */
#include "framework/UIRootTwoD.h"

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/ui/UIJson.h"

ZR_REGISTER_COMPONENT(UIRootTwoD)
namespace Vuxa {
ZR_REGISTER_COMPONENT(UIRootTwoD)
}  // namespace Vuxa

namespace {
// Same order as paths_ and the `layers` array in Awake; the three are matched by index.
constexpr const char* kFieldNames[4] = {"normalCanvas", "modalCanvas", "tipCanvas", "systemCanvas"};
}  // namespace

template <class Self>
void BasicUIRootTwoD<Self>::Deserialize(const nlohmann::json& f) {
  for (size_t i = 0; i < paths_.size(); ++i) engine::uijson::ReadString(f, kFieldNames[i], paths_[i]);
}

template <class Self>
void BasicUIRootTwoD<Self>::Awake() {
  Self* current = instance_.Get();
  // A root already being destroyed does not block its successor.
  if (current && current != this && !current->pendingDestroy()) {
    engine::log::Warn(" UIRoot2D Already Awaked !!! ");
    // Deferred to the end of the frame: this object is in the middle of waking.
    engine::GameObject::Destroy(gameObject());
    return;
  }
  instance_.Reset(static_cast<Self*>(this));
  engine::GameObject::DontDestroyOnLoad(gameObject());
  engine::Weak<engine::GameObject>* layers[4] = {&normalCanvas, &modalCanvas, &tipCanvas, &systemCanvas};
  for (size_t i = 0; i < paths_.size(); ++i) {
    engine::GameObject* go = gameObject()->Find(paths_[i]);
    if (!go) engine::log::Error(std::string(TypeName()) + ": no layer object '" + paths_[i] + "'");
    // A layer not found leaves its handle empty, and SortWindow then leaves windows of that type
    // where they are.
    layers[i]->Reset(go);
  }
}

template <class Self>
void BasicUIRootTwoD<Self>::OnDestroy() {
  // A rejected duplicate is destroyed too and must not clear the slot of the root in use.
  if (instance_.Get() == this) instance_.Reset();
}

template <class Self>
engine::GameObject* BasicUIRootTwoD<Self>::Layer(WindowType type) const {
  switch (type) {
    case WindowType::Normal: return normalCanvas.Get();
    case WindowType::Modal: return modalCanvas.Get();
    case WindowType::Tips: return tipCanvas.Get();
    case WindowType::System: return systemCanvas.Get();
  }
  return nullptr;
}

template <class Self>
void BasicUIRootTwoD<Self>::SortWindow(engine::Transform& window, WindowType type) {
  if (engine::GameObject* layer = Layer(type)) window.SetParent(&layer->transform(), false);
}

// The member bodies are visible only in this source file, so each class built on the template
// needs its instantiation here.
template class BasicUIRootTwoD<UIRootTwoD>;
template class BasicUIRootTwoD<Vuxa::UIRootTwoD>;
