// The start-up scene carries the bridge component; on the desktop the simulator answers its start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/SoundMgr.h"
#include "sdk/PelkoSDK.h"
#include "sdk/SDKSimulator.h"
#include "support/GameFixture.h"

namespace {

class SdkStartUpTest : public zrtest::GameTest {};

TEST_F(SdkStartUpTest, StartUpSceneStartsTheSdkThroughTheSimulator) {
  ASSERT_TRUE(Vuxa::PelkoSDK::HasInstance());
  Vuxa::PelkoSDK* sdk = Vuxa::PelkoSDK::Instance();
  EXPECT_EQ(sdk->gameObject()->name, Vuxa::PelkoSDK::kObjectName);
  EXPECT_TRUE(sdk->gameObject()->dontDestroyOnLoad());
  EXPECT_NE(Vuxa::SDKSimulator::self(), nullptr);
  // The simulator answers after 0.3 s of real time.
  for (int i = 0; i < 60 && !sdk->showPPEntrance(); ++i) Step();
  EXPECT_TRUE(sdk->showPPEntrance());
  // The game keeps calling; every call waiting now is answered within a second.
  std::vector<std::string> waiting;
  for (const auto& [id, caller] : Vuxa::SDK_API_Caller::callMap()) waiting.push_back(id);
  Step(30);
  for (const auto& id : waiting) EXPECT_FALSE(Vuxa::SDK_API_Caller::IsPending(id)) << id;
}

TEST_F(SdkStartUpTest, AdvertisementMutesTheGamesMusicAndStopsTheCity) {
  ASSERT_TRUE(SoundMgr::HasInstance());
  Vuxa::PelkoSDK* sdk = Vuxa::PelkoSDK::Instance();
  bool answered = false;
  sdk->showAds("AD_1", [&](std::shared_ptr<Vuxa::ShowAdReturn>) { answered = true; });
  ASSERT_TRUE(SoundMgr::Instance()->bgSource.Get());
  EXPECT_TRUE(SoundMgr::Instance()->bgSource.Get()->mute());
  EXPECT_EQ(engine::Time::timeScale, 0.0f);
  for (int i = 0; i < 60 && !answered; ++i) Step();
  EXPECT_TRUE(answered);
  EXPECT_FALSE(SoundMgr::Instance()->bgSource.Get()->mute());
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

}  // namespace
