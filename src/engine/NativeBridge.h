#pragma once
// The road between the game and a native plug-in that runs beside it.
//
// Out: `SendMessage(callId, api, paramsJson)` hands a call to the installed back-end (the Android
// plug-in through JNI, or an in-process stand-in). In: a back-end, from any thread, posts a text
// message addressed to a scene object by name and to one of its methods; the engine delivers the
// queued messages on the main thread, in the order they were posted, from a PreUpdate system
// (`Attach`). The receiving object's components that implement `NativeMessageReceiver` get them.
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace engine {

// One back-end of the bridge: whatever carries a call to the plug-in.
class NativePlugin {
 public:
  virtual ~NativePlugin() = default;
  virtual void sendMessage(const std::string& callId, const std::string& api, const std::string& paramsJson) = 0;
};

// A component that accepts messages from the plug-in ("onMessage" and the like).
class NativeMessageReceiver {
 public:
  virtual ~NativeMessageReceiver() = default;
  virtual void OnNativeMessage(std::string_view method, const std::string& message) = 0;
};

struct NativeMessage {
  std::string target;  // name of the root scene object that receives it
  std::string method;
  std::string message;
};

class NativeBridge {
 public:
  static NativeBridge& Get();

  // Installs the back-end calls go to (replacing any earlier one); nullptr removes it.
  void SetPlugin(std::unique_ptr<NativePlugin> plugin);
  NativePlugin* Plugin() const { return plugin_.get(); }
  bool HasPlugin() const { return plugin_ != nullptr; }

  // Hands a call to the back-end. Without one the call is logged as not sent and false returned.
  bool SendMessage(const std::string& callId, const std::string& api, const std::string& paramsJson);

  // Any thread: queues a message for the main thread.
  void Post(std::string target, std::string method, std::string message);
  // Main thread: delivers every message queued before this call. A message posted while the
  // batch is delivered waits for the next pump. Returns the number handed to a receiver.
  size_t Pump();
  size_t Pending() const;

  // Registers the pump as a PreUpdate system of the engine. Calling it again (also after an
  // engine reset, which drops every system) leaves exactly one pump registered.
  void Attach();
  void Detach();

  // Drops the back-end and every queued message (tests).
  void Reset();

 private:
  friend union NativeBridgeStorage;
  NativeBridge() = default;

  std::unique_ptr<NativePlugin> plugin_;
  mutable std::mutex mutex_;
  std::deque<NativeMessage> queue_;
  int systemId_ = 0;
};

}  // namespace engine
