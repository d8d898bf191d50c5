#include "engine/NativeBridge.h"

#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"

namespace engine {

// Never destroyed: components still reach the bridge while the engine tears its scene down at
// process exit, after function-local statics made later than the engine are gone.
union NativeBridgeStorage {
  NativeBridge bridge;
  NativeBridgeStorage() : bridge() {}
  ~NativeBridgeStorage() {}
};

NativeBridge& NativeBridge::Get() {
  static NativeBridgeStorage storage;
  return storage.bridge;
}

void NativeBridge::SetPlugin(std::unique_ptr<NativePlugin> plugin) { plugin_ = std::move(plugin); }

bool NativeBridge::SendMessage(const std::string& callId, const std::string& api, const std::string& paramsJson) {
  if (!plugin_) {
    log::Error("native plug-in is missing, call " + api + "." + callId + " is not sent");
    return false;
  }
  plugin_->sendMessage(callId, api, paramsJson);
  return true;
}

void NativeBridge::Post(std::string target, std::string method, std::string message) {
  std::lock_guard lock(mutex_);
  queue_.push_back({std::move(target), std::move(method), std::move(message)});
}

size_t NativeBridge::Pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

size_t NativeBridge::Pump() {
  // Asked every frame: an empty queue costs a look under the lock, not a deque made and dropped.
  {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return 0;
  }
  std::deque<NativeMessage> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(queue_);
  }
  size_t delivered = 0;
  for (const auto& m : batch) {
    GameObject* go = Engine::Get().scene().FindRoot(m.target);
    if (!go || go->pendingDestroy()) {
      log::Warn("native message for missing object " + m.target + "." + m.method + " is dropped");
      continue;
    }
    // Collect first: a receiver may add or remove components while it handles the message.
    std::vector<Weak<Component>> receivers;
    for (auto& c : go->components())
      if (dynamic_cast<NativeMessageReceiver*>(c.get())) receivers.emplace_back(c.get());
    if (receivers.empty()) {
      log::Warn("object " + m.target + " has no receiver for native message " + m.method);
      continue;
    }
    for (auto& w : receivers)
      if (Component* c = w.Get()) {
        dynamic_cast<NativeMessageReceiver*>(c)->OnNativeMessage(m.method, m.message);
        ++delivered;
      }
  }
  return delivered;
}

void NativeBridge::Attach() {
  Engine& eng = Engine::Get();
  // System ids are never reused, so removing one that an engine reset already dropped is harmless.
  if (systemId_) eng.RemoveSystem(systemId_);
  systemId_ = eng.AddSystem(FrameStage::PreUpdate, [this] { Pump(); });
}

void NativeBridge::Detach() {
  if (systemId_) Engine::Get().RemoveSystem(systemId_);
  systemId_ = 0;
}

void NativeBridge::Reset() {
  Detach();
  plugin_.reset();
  std::lock_guard lock(mutex_);
  queue_.clear();
}

}  // namespace engine
