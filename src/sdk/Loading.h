#pragma once
// The overlay that holds the screen while an SDK request is out.
//
// Opened (through Vuxa::WindowMgr::LoadingCall) with [request function, maxTime, delayTime,
// time-out function]; missing ones take 10, 1 and none. On opening it makes a fresh completion
// token and sends the request at once by calling the function with the token; the request's
// answer step calls token->Finish(). The overlay then closes on the first frame that sees the token
// finished. The dark mask "bgMask" shows only once `delayTime` seconds of game time have passed
// (a quick answer never dims the screen), and `maxTime` seconds after that the overlay gives up:
// it closes and calls the time-out function once. A token finished after that changes nothing.
// The overlay's root blocks taps from the moment it opens. A request made while the overlay shows
// is sent as well and the overlay starts over for it (the earlier token no longer counts).
#include <functional>
#include <memory>

#include "engine/Object.h"
#include "framework/BaseWindow.h"

namespace Vuxa {

// The completion token of one request.
class CallEnt : public std::enable_shared_from_this<CallEnt> {
 public:
  using Func = std::function<void(std::shared_ptr<CallEnt>)>;

  Func func;  // makes the request; takes the token
  bool isFinished = false;

  static std::shared_ptr<CallEnt> Make(Func func);
  void Finish() { isFinished = true; }
  bool IsFinished() const { return isFinished; }
  // Calls `func` with this token.
  void Execute();
};

class Loading : public BaseWindowWrapper<Loading> {
 public:
  static constexpr const char* kTypeName = "Vuxa.Loading";
  const char* TypeName() const override { return kTypeName; }
  static constexpr float kMaxTime = 10.0f;
  static constexpr float kDelayTime = 1.0f;

  engine::Weak<engine::GameObject> bgMask;
  std::shared_ptr<CallEnt> callEnt;
  float maxTime = kMaxTime;
  float delayTime = kDelayTime;
  std::function<void()> timeoutCallFunc;

  void InitCtrl() override;
  void OnPreOpenWithParams(const MsgArgs& parms) override;
  void OnOpenWhileOpen(const MsgArgs& parms) override { OnPreOpenWithParams(parms); }
  void Update() override;

 private:
  void ShowMask(bool on);
};

}  // namespace Vuxa
