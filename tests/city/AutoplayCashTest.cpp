// The automatic player collects the rewards a player would: the city's bank once it holds some
// dollars, and a cash offer that pops up, each through the buttons of its window.
#include <string>
#include <vector>

#include "ads/AdRewardMgr.h"
#include "ads/BankWindow.h"
#include "ads/GameSDKStart.h"
#include "city/CityFixture.h"
#include "city/SceneMgr.h"
#include "framework/WindowMgr.h"
#include "sdk/GameSDK.h"
#include "sdk/PelkoSDK.h"
#include "sdk/SDKRecords.h"

namespace citytest {
namespace {

// Boots the game with autoplay on, so the tests press no button themselves: each sets up one
// reward, steps frames up to a limit, then reads the windows and what was paid. SetUp has to reach
// a started SDK first, because the bank test dereferences the SDK's user record, which SdkStarted
// checks for null.
class AutoplayCashTest : public CityTest {
 protected:
  BootOptions Options() const override {
    BootOptions o = CityTest::Options();
    o.autoplay = true;
    return o;
  }
  void SetUp() override {
    CityTest::SetUp();
    for (int i = 0; i < 300 && !SdkStarted(); ++i) Step();
    ASSERT_TRUE(SdkStarted()) << "the simulated SDK never started the cash-out program";
  }
  static bool SdkStarted() {
    return GameSDKStart::Started() && Vuxa::GameSDK::user() && Vuxa::PelkoSDK::Instance()->showPPEntrance();
  }
  static bool IsOpen(const std::string& window) { return WindowMgr::Instance().IsOpen(window); }
};

TEST_F(AutoplayCashTest, ItEmptiesTheBankOnceItHoldsFiveDollars) {
  SceneInfo& city = *SceneMgr::Instance().GetCurInfo();
  city.BankCount(4);
  // Four dollars is one short of the five set below; sixty frames give the player ample chance to
  // open the window too early.
  Step(60);
  EXPECT_FALSE(IsOpen("BankWindow"));
  EXPECT_EQ(BankWindow::BankShowTimes(), 0);

  city.BankCount(5);
  const int cash = Vuxa::GameSDK::user()->cashCoin;
  bool opened = false;
  // Stops once the bank reads zero or after 600 frames. The window can open and close within the
  // loop, so opened latches any sighting of it; a single check afterwards would miss it.
  for (int i = 0; i < 600 && city.BankCount() != 0; ++i) {
    Step();
    opened = opened || IsOpen("BankWindow");
  }
  EXPECT_TRUE(opened);
  ASSERT_EQ(city.BankCount(), 0);
  // A lower bound, so other cash arriving during these frames does not fail the test.
  EXPECT_GE(Vuxa::GameSDK::user()->cashCoin, cash + 5);
  EXPECT_GE(BankWindow::BankShowTimes(), 1);
  Step(60);
  EXPECT_FALSE(IsOpen("BankWindow"));
}

TEST_F(AutoplayCashTest, ItCollectsACashOfferWithItsCollectButton) {
  std::vector<int> results;
  WindowMgr::Instance().OpenWindow(
      "RandomCashWindow",
      MsgArgs::Of(std::string("AD_auto"), 15, AdRewardMgr::PopupClose([&](int r) { results.push_back(r); })));
  ASSERT_TRUE(IsOpen("RandomCashWindow"));
  for (int i = 0; i < 300 && IsOpen("RandomCashWindow"); ++i) Step();
  EXPECT_FALSE(IsOpen("RandomCashWindow"));
  EXPECT_EQ(results, std::vector<int>{0});  // collected by watching its ad, not dismissed
}

}  // namespace
}  // namespace citytest
