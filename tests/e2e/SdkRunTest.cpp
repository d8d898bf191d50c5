// Ten minutes of game time with the in-process SDK simulator: the SDK starts and reports it, the
// facade's caches fill, and the ad offers follow their timers; once the timers are stopped every
// call is answered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdRewardMgr.h"
#include "ads/GameSDKStart.h"
#include "economy/OnlineControl.h"
#include "economy/OnlineParams.h"
#include "engine/Engine.h"
#include "engine/NativeBridge.h"
#include "engine/Time.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "framework/StateReport.h"
#include "sdk/GameSDK.h"
#include "sdk/SDKJson.h"
#include "sdk/SDKSimulator.h"
#include "sdk/SimuShop.h"
#include "sdk/SDK_API_Caller.h"
#include "sdk/VuxaMessages.h"
#include "support/GameFixture.h"

namespace {

struct Call {
  std::string api;
  std::string event;  // a trigger's event
  double at;          // fixed-step time of the send
};

// Hands every call to the simulator, noting it first.
class NotingPlugin : public engine::NativePlugin {
 public:
  explicit NotingPlugin(std::vector<Call>* out) : out_(out) {}
  void sendMessage(const std::string& callId, const std::string& api, const std::string& paramsJson) override {
    std::string event;
    if (api == "trigger")
      if (auto j = Vuxa::ParseJson(paramsJson); j && j->is_object()) event = j->value("event", std::string());
    out_->push_back({api, event, engine::Time::fixedTime});
    Vuxa::SDKSimulator::sendMessage(callId, api, paramsJson);
  }

 private:
  std::vector<Call>* out_;
};

struct Seen {
  SendType type;
  MsgArgs args;
  double at;
};

class SdkRunTest : public zrtest::GameTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::NativeBridge::Get().Reset();
    // Installed before the scene loads, so the bridge keeps it instead of its own.
    engine::NativeBridge::Get().SetPlugin(std::make_unique<NotingPlugin>(&calls));
    Vuxa::Send::RegisterMsg(this, &SdkRunTest::OnInitSDK);
    for (SendType t : {SendType::ShowADBtn, SendType::ShowGoldADBtn, SendType::ShowFlyBtn})
      Send::RegisterTap(t, &listeners.emplace_back(Listener{t, this}), &Listener::On);
    ASSERT_TRUE(GameBoot::Start(Options()));
    ASSERT_TRUE(WaitForStartUp());
    t0 = engine::Time::fixedTime;
    firstWait = AdRewardMgr::Instance().showTime;
  }
  void TearDown() override {
    engine::NativeBridge::Get().Reset();
    GameTest::TearDown();
  }

  void OnInitSDK(const Vuxa::msg::InitSDKFinish& m) { initFinish.push_back(m.shown); }
  struct Listener {
    SendType type;
    SdkRunTest* test;
    void On(const MsgArgs& a) { test->seen.push_back({type, a, engine::Time::fixedTime - test->t0}); }
  };

  std::vector<const Seen*> Of(SendType t) const {
    std::vector<const Seen*> out;
    for (const auto& s : seen)
      if (s.type == t) out.push_back(&s);
    return out;
  }
  // Send times of the triggers for `event`, from the manager's start.
  std::vector<double> TriggerTimes(const std::string& event) const {
    std::vector<double> out;
    for (const auto& c : calls)
      if (c.api == "trigger" && c.event == event) out.push_back(c.at - t0);
    return out;
  }

  std::vector<Call> calls;
  std::vector<bool> initFinish;
  std::vector<Seen> seen;
  std::deque<Listener> listeners;
  double t0 = 0;
  float firstWait = 0;
};

constexpr double kRunSeconds = 600;
constexpr double kTolerance = 0.05;

TEST_F(SdkRunTest, TenMinutesWithTheSimulator) {
  // The balloon's part: it flies 5 s, then it has gone.
  double balloonGoneAt = -1;
  size_t balloons = 0;
  // One double-gold ad is watched, at the first announcement after a minute.
  bool boughtDouble = false;
  double boughtAt = 0;
  int frames = 0;
  while (engine::Time::fixedTime - t0 < kRunSeconds && frames < 200000) {
    Step();
    ++frames;
    const double now = engine::Time::fixedTime - t0;
    const auto flies = Of(SendType::ShowFlyBtn);
    if (flies.size() > balloons) {
      balloons = flies.size();
      balloonGoneAt = flies.back()->at + 5;
    }
    if (balloonGoneAt >= 0 && now >= balloonGoneAt) {
      balloonGoneAt = -1;
      Send::SendMsg(msg::HideFlyBtn{});
    }
    if (!boughtDouble && now > 60 && !Of(SendType::ShowGoldADBtn).empty() &&
        Of(SendType::ShowGoldADBtn).back()->at > 60) {
      boughtDouble = true;
      boughtAt = now;
      Send::SendMsg(msg::GetDoubleGold{Of(SendType::ShowGoldADBtn).back()->args.Float(1)});
    }
  }
  ASSERT_GE(engine::Time::fixedTime - t0, kRunSeconds);

  // The SDK started and said so with the cash-out program on.
  ASSERT_FALSE(initFinish.empty());
  EXPECT_TRUE(initFinish.front());
  const auto init = std::find_if(calls.begin(), calls.end(), [](const Call& c) { return c.api == "init"; });
  const auto trigger = std::find_if(calls.begin(), calls.end(), [](const Call& c) { return c.api == "trigger"; });
  ASSERT_NE(init, calls.end());
  EXPECT_LT(init, trigger);
  EXPECT_TRUE(GameSDKStart::Started());

  // The caches filled (the main window refreshes them once the SDK has started).
  ASSERT_NE(Vuxa::GameSDK::user(), nullptr);
  ASSERT_NE(Vuxa::GameSDK::shopData(), nullptr);
  EXPECT_EQ(Vuxa::GameSDK::shopData()->size(), Vuxa::SimuShop::Groups().size());
  ASSERT_NE(Vuxa::GameSDK::checkInInfo(), nullptr);
  EXPECT_EQ(Vuxa::GameSDK::checkInInfo()->checkInList.size(), 8u);
  ASSERT_NE(Vuxa::GameSDK::onlineParams<OnlineParams>(), nullptr);
  EXPECT_EQ(Vuxa::GameSDK::taskList().size(), 3u);

  // x2 offers: the first after the fallback wait, then each stays 30 s and the next follows 20 s
  // after it has gone (nobody presses them here).
  const auto offers = Of(SendType::ShowADBtn);
  std::vector<double> x2;
  for (const auto* s : offers)
    if (s->args.Obj<AdRewardInfo*>(0)->type != AdRewardType::PP) x2.push_back(s->at);
  ASSERT_GE(x2.size(), 11u);
  EXPECT_NEAR(x2[0], firstWait, kTolerance);
  for (size_t i = 1; i < x2.size(); ++i) EXPECT_NEAR(x2[i] - x2[i - 1], 50, kTolerance) << i;

  // PP offers: asked for every 60 s after a refusal; an offer the simulator names "ppCoin" shows on
  // the PP plane, and from then on the wait is the offer's duration.
  const auto pp = TriggerTimes("randomPPTool");
  ASSERT_GE(pp.size(), 8u);
  std::vector<double> ppShown;
  for (const auto* s : offers)
    if (s->args.Obj<AdRewardInfo*>(0)->type == AdRewardType::PP) ppShown.push_back(s->at);
  // The wait runs only while the cash-out program is on, i.e. from the SDK's start.
  EXPECT_GE(pp[0], 60);
  EXPECT_LE(pp[0], 61);
  const double ppDuration = OnlineControl::Instance().GetPPToolDurationTime();
  size_t refusals = 0;
  double wait = 60;
  for (size_t i = 1; i < pp.size(); ++i) {
    const bool accepted = std::any_of(ppShown.begin(), ppShown.end(),
                                      [&](double at) { return at >= pp[i - 1] && at < pp[i]; });
    if (accepted) {
      wait = ppDuration;
      EXPECT_GE(pp[i] - pp[i - 1], ppDuration - kTolerance) << i;
      continue;
    }
    ++refusals;
    EXPECT_GE(pp[i] - pp[i - 1], wait - kTolerance) << i;
    EXPECT_LE(pp[i] - pp[i - 1], wait + 2) << i;  // plus the answer's delay
  }
  EXPECT_GE(refusals, 1u);

  // Double gold: announced every 5 s; the watched ad gives a boost, so the next announcements
  // offer the extra time.
  const auto gold = Of(SendType::ShowGoldADBtn);
  ASSERT_GE(gold.size(), 100u);
  EXPECT_NEAR(gold[0]->at, 5, kTolerance);
  ASSERT_TRUE(boughtDouble);
  bool sawExtra = false;
  const double boostEnd = boughtAt + 60;  // its end announces the 60 s offer at once
  auto near = [](double a, double b) { return std::abs(a - b) < 1; };
  for (size_t i = 1; i < gold.size(); ++i) {
    const double gap = gold[i]->at - gold[i - 1]->at;
    if (!near(gold[i - 1]->at, boughtAt) && !near(gold[i]->at, boostEnd) && !near(gold[i - 1]->at, boostEnd)) {
      EXPECT_NEAR(gap, 5, kTolerance) << i;
    }
    if (gold[i]->at > boughtAt + 1 && gold[i]->at < boostEnd - 1) {
      EXPECT_EQ(gold[i]->args.Float(1), 180.0f) << i;
      sawExtra = true;
    }
    if (gold[i]->at > boostEnd + 1) {
      EXPECT_EQ(gold[i]->args.Float(1), 60.0f) << i;
    }
  }
  EXPECT_TRUE(sawExtra);

  // Balloons: the first asked for 30 s after start; later ones 10 s after the last has gone or
  // after a refused request.
  const auto fly = TriggerTimes("FlyExci");
  ASSERT_GE(fly.size(), 10u);
  EXPECT_NEAR(fly[0], 30, kTolerance);
  for (size_t i = 1; i < fly.size(); ++i) EXPECT_GE(fly[i] - fly[i - 1], 10 - kTolerance) << i;
  EXPECT_GE(balloons, 1u);

  // Stop the timers: every call still waiting is answered.
  AdRewardMgr::Instance().Clear();
  for (int i = 0; i < 300 && Vuxa::SDK_API_Caller::PendingCount() > 0; ++i) Step();
  EXPECT_EQ(Vuxa::SDK_API_Caller::PendingCount(), 0u);
  EXPECT_EQ(engine::Time::timeScale, 1.0f);

  const nlohmann::json report = StateReport::Build();
  ASSERT_TRUE(report.contains("sdk"));
  const nlohmann::json& sdk = report["sdk"];
  EXPECT_EQ(sdk["started"], true);
  EXPECT_EQ(sdk["showPPEntrance"], true);
  EXPECT_EQ(sdk["pendingCalls"], 0);
  ASSERT_TRUE(sdk["cash"].is_number_integer());
  EXPECT_EQ(sdk["cash"].get<int>(), Vuxa::GameSDK::user()->cashCoin);
}

// The program's own snapshot carries the SDK section.
TEST(SdkStateJson, AHeadlessRunWritesTheSdkSection) {
  zrtest::TempDir dir;
  const std::string state = (dir.path() / "state.json").string();
  const std::string cmd = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \"") + ZR_BINARY +
                          "\" --headless --run-seconds 20 --data-dir \"" + dir.str() + "/data\" --state-json \"" +
                          state + "\" > \"" + dir.str() + "/out.txt\" 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(state);
  ASSERT_TRUE(in.good());
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(j.is_object());
  ASSERT_TRUE(j.contains("sdk"));
  const nlohmann::json& sdk = j["sdk"];
  EXPECT_EQ(sdk["started"], true);
  EXPECT_EQ(sdk["showPPEntrance"], true);
  EXPECT_TRUE(sdk["cash"].is_number_integer() || sdk["cash"].is_null());
  EXPECT_TRUE(sdk["pendingCalls"].is_number_unsigned());
}

}  // namespace
