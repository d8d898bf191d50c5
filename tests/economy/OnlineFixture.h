#pragma once
// A facade that answers "getOnlineParams" with a given document, for the readers of the online
// parameters: the SDK bridge over a recording plug-in, the facade started with the game's types.
#include <string>

#include "economy/OnlineParams.h"
#include "sdk/GameSDK.h"
#include "sdk/SDKJson.h"
#include "sdk/SdkFixture.h"
#include "sdk/SimuAnswers.h"

namespace onlinetest {

class OnlineTest : public sdktest::SdkChannelTest {
 protected:
  void SetUp() override {
    SdkChannelTest::SetUp();
    Vuxa::GameSDK::init<Vuxa::UserInfo, Vuxa::TaskItem, OnlineParams>();
  }
  // The facade's next refresh of the online parameters is answered with `answer`.
  void Receive(const std::string& answer) {
    Vuxa::GameSDK::GetOnlineParams();
    AnswerLast(answer);
  }
  void ReceiveData(const std::string& dataObject) { Receive(R"({"code":0,"data":)" + dataObject + "}"); }
  // The document the SDK simulator answers with.
  void ReceiveDefault() { Receive(Vuxa::DumpJson(Vuxa::SimuAnswers::OnlineParamsDocumentJson())); }
};

}  // namespace onlinetest
