// How the economy, the city and the main window reach ads/: what start-up installs, what a use
// before it answers, and the adapter's own pieces (the balloon kind, the cash entrance's hint).
#include <gtest/gtest.h>

#include <string>

#include "ads/AdRewardMgr.h"
#include "ads/FlyRewardProxy.h"
#include "ads/GameServices.h"
#include "economy/IAdRewards.h"
#include "economy/IOfflineGate.h"
#include "engine/Log.h"
#include "support/FakeServices.h"
#include "support/GameFixture.h"
#include "ui/IMainWindowServices.h"
#include "ui/MainWindowFixture.h"

namespace {

using engine::LogLevel;

// Builds the complete error text around the interface name, so a count for one interface cannot be
// met by the line of another.
std::string StartUpError(const char* name) {
  return std::string("start-up error: ") + name +
         " is used while not installed (Launch::InitLogic installs it); its calls get neutral answers";
}

class InstalledTest : public zrtest::EngineTest {};

// Eight uses are spread over three interfaces, four of them on IAdRewards, yet each interface may
// log only once. The name in the message is the interface's, not that of the accessor used to
// reach it.
TEST_F(InstalledTest, AUseBeforeStartUpIsLoggedOnceAndAnswersNeutrally) {
  engine::LogCapture cap;
  // A multiple of 1 is the neutral answer because it leaves whatever it multiplies unchanged; 0
  // would wipe it out.
  EXPECT_EQ(AdRewards::Get().GoldMultiple(), 1.0f);
  EXPECT_EQ(AdRewards::Get().ExpMultiple(), 1);
  EXPECT_EQ(AdRewards::Get().SpeedMultiple(), 1);
  AdRewards::Get().TriggerExci("trainLevelUp");
  bool refreshed = false;
  // The callback has to run even with no gate installed, or a caller waiting for the refresh would
  // never go on. It is checked with no frame stepped in between, so it must run inside the call.
  OfflineGate::Get().UpdateSDKData([&] { refreshed = true; });
  EXPECT_TRUE(refreshed);
  EXPECT_FALSE(OfflineGate::Get().IsPollra());
  EXPECT_EQ(MainWindowServices::Get().CheckInInfo(), nullptr);
  EXPECT_FALSE(MainWindowServices::Get().SurveyIsInit());
  for (const char* name : {"IAdRewards", "IOfflineGate", "IMainWindowServices"})
    EXPECT_EQ(cap.Count(LogLevel::Error, StartUpError(name)), 1) << name;
  // The total rules out repeats and also any extra line from a neutral answer, which the counts by
  // name would miss.
  EXPECT_EQ(cap.Lines().size(), 3u);
}

TEST_F(InstalledTest, ADoubleAnswersUntilItGoesAndAFreshProcessStartsEmpty) {
  {
    // The inner block ends the double's life: its destructor is what takes it out again.
    zrtest::FakeAdRewards ads;
    ads.goldRewardMul = 2;
    ads.doubleGold = 2;
    ads.Install();
    EXPECT_TRUE(AdRewards::IsCurrent(ads));
    // Both settings multiply: 2 * 2 = 4.
    EXPECT_EQ(AdRewards::Get().GoldMultiple(), 4.0f);
  }
  EXPECT_FALSE(AdRewards::IsInstalled());

  zrtest::FakeAdRewards ads;
  ads.Install();
  // This double is still alive here, so it is the reset and not a destructor that empties the
  // slot.
  zrtest::ResetProcessState();
  EXPECT_FALSE(AdRewards::IsInstalled());
  engine::LogCapture cap;
  EXPECT_EQ(AdRewards::Get().SpeedMultiple(), 1);
  EXPECT_EQ(cap.Count(LogLevel::Error, StartUpError("IAdRewards")), 1);
}

class GameServicesTest : public uitest::HudTest {};

TEST_F(GameServicesTest, StartUpInstallsTheAdManagerAndTheAdapter) {
  EXPECT_TRUE(AdRewards::IsCurrent(AdRewardMgr::Instance()));
  EXPECT_TRUE(OfflineGate::IsCurrent(GameServices::Instance()));
  EXPECT_TRUE(MainWindowServices::IsCurrent(GameServices::Instance()));
}

TEST_F(GameServicesTest, TheBalloonKindReachesTheBalloonComponent) {
  engine::GameObject* balloon = win->btnFly.Get()->gameObject();
  auto* proxy = balloon->GetComponent<FlyRewardProxy>();
  ASSERT_NE(proxy, nullptr);
  // Money comes last on purpose: the refused calls below ask for Cash, so a kind that leaked
  // through would show.
  for (FlyType kind : {FlyType::Cash, FlyType::PPReward, FlyType::Money}) {
    MainWindowServices::Get().SetFlyType(balloon, kind);
    EXPECT_EQ(proxy->flyType, kind);
  }
  engine::LogCapture cap;
  // An object other than the balloon and a null one end in the same warning, hence the count of 2.
  MainWindowServices::Get().SetFlyType(Find("ingame/CashEntrance"), FlyType::Cash);
  MainWindowServices::Get().SetFlyType(nullptr, FlyType::Cash);
  EXPECT_EQ(cap.Count(LogLevel::Warn, "the balloon button has no FlyRewardProxy: its kind is not set"), 2);
  EXPECT_EQ(proxy->flyType, FlyType::Money);
}

TEST_F(GameServicesTest, TheCashEntranceHintShowsAndHides) {
  engine::GameObject* entrance = Find("ingame/CashEntrance");
  ASSERT_NE(entrance, nullptr);
  // The path is looked up below the entrance object, not from the scene's root.
  engine::GameObject* finger = entrance->Find(GameServices::kFingerPath);
  ASSERT_NE(finger, nullptr);
  MainWindowServices::Get().CashEntranceShowTips(entrance, true);
  EXPECT_TRUE(finger->activeSelf());
  MainWindowServices::Get().CashEntranceShowTips(entrance, false);
  EXPECT_FALSE(finger->activeSelf());
  engine::LogCapture cap;
  MainWindowServices::Get().CashEntranceShowTips(nullptr, true);
  EXPECT_EQ(cap.Count(LogLevel::Warn, "the cash entrance has no pointing hint at btnCash/Finger"), 1);
}

TEST_F(GameServicesTest, ADoubleOverOneBehaviourPutsTheRealServicesBack) {
  {
    // The double is given the real services to stand over. When the block ends they come back,
    // unlike the double in InstalledTest, which had nothing beneath it and left the slot empty.
    zrtest::FakeMainWindowServices services(&GameServices::Instance());
    services.surveyIsInit = [] { return true; };
    services.Install();
    EXPECT_TRUE(MainWindowServices::Get().SurveyIsInit());
  }
  EXPECT_TRUE(MainWindowServices::IsCurrent(GameServices::Instance()));
}

}  // namespace
