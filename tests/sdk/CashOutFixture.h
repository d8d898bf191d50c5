#pragma once
// The booted game with the SDK answered by hand, for the SDK layer's windows: answers by API
// name, the floating tip and message box shown, and the windows themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sdk/Confirm.h"
#include "sdk/FloatTip.h"
#include "sdk/SDKJson.h"
#include "ui/GameWindowFixture.h"

namespace cashouttest {

class CashOutTest : public gamewintest::GameWindowTest {
 protected:
  static Vuxa::WindowMgr& sdkWindows() { return Vuxa::WindowMgr::Instance(); }
  static bool SdkOpen(const std::string& name) { return sdkWindows().IsOpen(name); }

  size_t Calls(const std::string& api) const {
    return static_cast<size_t>(std::count_if(sent.begin(), sent.end(), [&](const auto& c) { return c.api == api; }));
  }
  // The parameters of the last call of `api` (an empty object when there was none).
  Vuxa::Json LastParams(const std::string& api) const {
    for (auto it = sent.rbegin(); it != sent.rend(); ++it)
      if (it->api == api) return Vuxa::ParseJson(it->params).value_or(Vuxa::Json::object());
    return Vuxa::Json::object();
  }
  // Answers the last call of `api` with `data`.
  void Answer(const std::string& api, const std::string& data) {
    for (auto it = sent.rbegin(); it != sent.rend(); ++it)
      if (it->api == api) {
        Vuxa::PelkoSDK::Instance()->onMessage(sdktest::Envelope(it->id, data));
        return;
      }
    ADD_FAILURE() << "nothing asked " << api;
  }
  // Answers every call sent from `sent[mark]` on whose API is one of `apis`, with `data`.
  void AnswerSince(size_t mark, std::initializer_list<const char*> apis, const std::string& data) {
    const std::vector<sdktest::SentCall> calls(sent.begin() + static_cast<std::ptrdiff_t>(mark), sent.end());
    for (const auto& c : calls)
      if (std::any_of(apis.begin(), apis.end(), [&](const char* a) { return c.api == a; }))
        Vuxa::PelkoSDK::Instance()->onMessage(sdktest::Envelope(c.id, data));
  }
  static std::string FloatTipText() {
    auto* tip = sdkWindows().GetWindow<Vuxa::FloatTip>();
    return SdkOpen("FloatTip") && tip ? tip->txtTip.Get()->text : "<no tip>";
  }
  static std::string MessageBoxText() {
    auto* box = sdkWindows().GetWindow<Vuxa::Confirm>();
    return SdkOpen("Confirm") && box ? box->txtTip.Get()->text : "<no message box>";
  }
  static void CloseTip() {
    if (SdkOpen("FloatTip")) sdkWindows().CloseWindow("FloatTip");
  }
  template <class T>
  T* OpenSdk(const std::string& name, const MsgArgs& args) {
    sdkWindows().OpenWindow(name, args);
    RunFor(0.6);  // past the opening animation
    return dynamic_cast<T*>(sdkWindows().GetWindow(name));
  }
};

}  // namespace cashouttest
