#include "sdk/Loading.h"

#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/EngineExt.h"
#include "sdk/SdkWindowKit.h"

namespace Vuxa {

ZR_REGISTER_COMPONENT(Loading)

namespace {

// A duration argument: the default when absent; a value that is not a number, not finite or (for
// the give-up time, which must end the wait) not above 0 takes the default with a warning.
float Seconds(const MsgArgs& parms, size_t i, float fallback, bool mayBeZero, const char* what) {
  if (!SdkWindowKit::Has(parms, i)) return fallback;
  std::optional<double> v = SdkWindowKit::NumberAt(parms, i);
  if (v && std::isfinite(*v) && (*v > 0 || (mayBeZero && *v == 0))) return static_cast<float>(*v);
  engine::log::Warn(std::string("Loading: unusable ") + what + "; " + std::to_string(fallback) + " s stand");
  return fallback;
}

}  // namespace

std::shared_ptr<CallEnt> CallEnt::Make(Func func) {
  auto ent = std::make_shared<CallEnt>();
  ent->func = std::move(func);
  return ent;
}

void CallEnt::Execute() {
  if (func) func(shared_from_this());
}

void Loading::InitCtrl() {
  bgMask.Reset(EngineExt::NeedChildControl<engine::GameObject>(gameObject(), "bgMask", "Loading", "object"));
}

void Loading::OnPreOpenWithParams(const MsgArgs& parms) {
  const CallEnt::Func* func = SdkWindowKit::ObjAt<CallEnt::Func>(parms, 0);
  callEnt = CallEnt::Make(func ? *func : CallEnt::Func{});
  maxTime = Seconds(parms, 1, kMaxTime, false, "maxTime");
  delayTime = Seconds(parms, 2, kDelayTime, true, "delayTime");
  const auto* timeout = SdkWindowKit::ObjAt<std::function<void()>>(parms, 3);
  timeoutCallFunc = timeout ? *timeout : std::function<void()>{};
  if (SdkWindowKit::Has(parms, 3) && !timeout) engine::log::Warn("Loading: the time-out function is not a function");
  ShowMask(false);
  if (!callEnt->func) {
    // Nothing would ever finish the token: holding the screen would only wait for the give-up.
    engine::log::Error("Loading: opened without a request function");
    CloseWindow();
    return;
  }
  callEnt->Execute();
}

void Loading::Update() {
  if (!hasOpen || !callEnt) return;
  const float dt = engine::Time::deltaTime;
  if (callEnt->IsFinished()) {
    ShowMask(false);
    CloseWindow();
    return;
  }
  if (delayTime > 0) {
    delayTime -= dt;
    if (delayTime > 0) return;
  }
  ShowMask(true);  // also at once for a delay of 0
  if (maxTime > 0) {
    maxTime -= dt;
    if (maxTime <= 0) {
      ShowMask(false);
      CloseWindow();
      if (timeoutCallFunc) {
        auto onTimeout = std::move(timeoutCallFunc);
        timeoutCallFunc = {};
        onTimeout();
      }
    }
  }
}

void Loading::ShowMask(bool on) { SdkWindowKit::SetActive(bgMask.Get(), on); }

}  // namespace Vuxa
