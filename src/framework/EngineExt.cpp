#include "framework/EngineExt.h"

engine::Routine EngineExt::InvokeCoroutine(std::function<void()> func, float delayTime) {
  co_await engine::WaitForSeconds{delayTime};
  if (func) func();
}

engine::RoutineHandle EngineExt::DelayCall(engine::Component* mo, std::function<void()> func, float delayTime) {
  if (!mo) return {};
  return mo->StartCoroutine(InvokeCoroutine(std::move(func), delayTime));
}
