// The ad reward manager: its offers and timers, the double-gold boost, the balloons, the requests
// to the SDK with the game state, and what the city and the economy read from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ads/AdEvents.h"
#include "ads/AdsFixture.h"
#include "economy/IAdRewards.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/LocalSave.h"
#include "framework/WindowMgr.h"

namespace {

using adstest::kStep;

// The reward name "ppCoin" is what makes the PP request accept this answer. The id and the price
// of 300 are compared with ppAdId and ppPrice later.
const char* const kPPOffer = R"({"code":0,"data":{"id":"PP_1","type":"excitationAds","kind":"rewardVideo",
                                  "price":300,"rewardName":"ppCoin"}})";

// The two helpers look through adList, which holds the x2 offers. The PP offer lives apart in
// ppInfo and is not counted by them.
class AdRewardMgrTest : public adstest::AdsTest {
 protected:
  // Returns the first record in the Show state, or null when none is up. The manager keeps
  // ownership of it.
  AdRewardInfo* Shown() {
    for (auto& info : mgr().adList)
      if (info->state == AdState::Show) return info.get();
    return nullptr;
  }
  int ShownCount() {
    int n = 0;
    // Each comparison adds 1 or 0, so n ends as the number of records in Show.
    for (auto& info : mgr().adList) n += info->state == AdState::Show;
    return n;
  }
};

// ---- Start ----

TEST_F(AdRewardMgrTest, InitBuildsTheThreeOffersAndThePPOffer) {
  // An ASSERT, because the lines below index the list and must not run on a shorter one.
  ASSERT_EQ(mgr().adList.size(), 3u);
  EXPECT_EQ(mgr().adList[0]->type, AdRewardType::Exp);
  EXPECT_EQ(mgr().adList[1]->type, AdRewardType::InCome);
  EXPECT_EQ(mgr().adList[2]->type, AdRewardType::Speed);
  for (auto& info : mgr().adList) EXPECT_EQ(info->state, AdState::Ready);
  ASSERT_NE(mgr().ppInfo, nullptr);
  EXPECT_EQ(mgr().ppInfo->type, AdRewardType::PP);
  EXPECT_EQ(mgr().GetRewardInfo(AdRewardType::Speed), mgr().adList[2].get());
  // LevelUp is a valid type without a record of its own, so the lookup gives null.
  EXPECT_EQ(mgr().GetRewardInfo(AdRewardType::LevelUp), nullptr);
  // Before the online parameters arrive the first wait is the fallback 10 or 11 s.
  EXPECT_TRUE(mgr().showTime == 10.0f || mgr().showTime == 11.0f) << mgr().showTime;
  EXPECT_EQ(mgr().gold_Multiple(), 1.0f);
  EXPECT_EQ(mgr().speed_Multiple, 1);
  EXPECT_EQ(mgr().exp_Multiple, 1.0f);
  EXPECT_EQ(mgr().doubleGold(), 1);
  EXPECT_FALSE(mgr().showFly);
}

// ---- x2 offers ----

TEST_F(AdRewardMgrTest, TheFirstOfferComesAfterTheFallbackWaitAndLaterOnesFollowTheDocument) {
  ReceiveDefaultParams();
  // Read before time runs, because showTime is overwritten with the next wait once the offer
  // appears.
  const float firstWait = mgr().showTime;
  ASSERT_TRUE(RunUntil([&] { return msgs->Count(SendType::ShowADBtn) == 1; }, 12));
  // The clock moves in steps of about 0.02 s, so 0.03 allows the event to fall one step late.
  EXPECT_NEAR(now, firstWait, 0.03);
  AdRewardInfo* offer = Shown();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(msgs->Of(SendType::ShowADBtn)[0]->args.Obj<AdRewardInfo*>(0), offer);
  // Two fields share a name: the record's showTime is how long the offer stays, the manager's is
  // the wait before the next offer.
  EXPECT_EQ(offer->showTime, 30.0f);  // the document's stay
  EXPECT_EQ(mgr().showTime, 20.0f);   // the wait after this one has gone
  EXPECT_TRUE(mgr().showAD);

  // It stays 30 s, alone, then cools for a second.
  const double shownAt = now;
  ASSERT_TRUE(RunUntil([&] { return offer->state != AdState::Show; }, 31));
  EXPECT_NEAR(now - shownAt, 30, 0.03);
  EXPECT_EQ(msgs->Count(SendType::ShowADBtn), 1u);
  EXPECT_EQ(offer->state, AdState::Cooling);
  EXPECT_FALSE(mgr().showAD);
  const double goneAt = now;
  // Just over the one second of cooling, by about one step.
  Run(1.02);
  EXPECT_EQ(offer->state, AdState::Ready);

  // The next one comes 20 s after it has gone.
  ASSERT_TRUE(RunUntil([&] { return msgs->Count(SendType::ShowADBtn) == 2; }, 21));
  // The wait is counted from the moment the offer went, not from when it appeared. With a stay of
  // 30 s and a wait of 20 s, two offers start 50 s apart.
  EXPECT_NEAR(now - goneAt, 20, 0.03);
  EXPECT_EQ(ShownCount(), 1);
}

TEST_F(AdRewardMgrTest, AWatchedBoostRunsThirtySecondsThenCoolsForOne) {
  // Puts the offer up directly, without running through the wait first.
  mgr().ShowAD(AdRewardType::InCome);
  AdRewardInfo* income = mgr().GetRewardInfo(AdRewardType::InCome);
  ASSERT_EQ(income->state, AdState::Show);
  // Marks the advertisement as playing. The 40 s that follow are longer than the 30 s stay, so
  // without this mark the offer would have timed out.
  income->inWatching = true;
  Run(40);  // the ad runs: the record stands still
  EXPECT_EQ(income->state, AdState::Show);
  // One call ends the watching, moves the record from Show to InUse, doubles the income factor and
  // sends GetADReward with true. The end of the boost sends the same message with false.
  income->StartRewardTime();
  EXPECT_FALSE(income->inWatching);
  EXPECT_EQ(income->state, AdState::InUse);
  EXPECT_EQ(mgr().goldRewardMul, 2.0f);
  ASSERT_EQ(msgs->Count(SendType::GetADReward), 1u);
  const auto* start = msgs->Of(SendType::GetADReward)[0];
  EXPECT_EQ(start->args.Enum<AdRewardType>(0), AdRewardType::InCome);
  EXPECT_TRUE(start->args.Bool(1));

  const double startedAt = now;
  ASSERT_TRUE(RunUntil([&] { return income->state != AdState::InUse; }, 31));
  EXPECT_NEAR(now - startedAt, 30, 0.03);
  EXPECT_EQ(income->state, AdState::Cooling);
  EXPECT_EQ(mgr().goldRewardMul, 1.0f);
  ASSERT_EQ(msgs->Count(SendType::GetADReward), 2u);
  const auto* end = msgs->Of(SendType::GetADReward)[1];
  EXPECT_EQ(end->args.Enum<AdRewardType>(0), AdRewardType::InCome);
  EXPECT_FALSE(end->args.Bool(1));
  // One StartRewardTime per step of the boost, the last included.
  const size_t ticks = msgs->Count(SendType::StartRewardTime);
  // 30 s in steps of 0.02 s make 1500 ticks. One more is allowed, since the summed float time may
  // reach the limit a step late.
  EXPECT_GE(ticks, 1500u);
  EXPECT_LE(ticks, 1501u);
  Run(1.02);
  EXPECT_EQ(income->state, AdState::Ready);
}

struct BoostCase {
  AdRewardType type;
  // The three multipliers differ in type and access, so each case brings a function that reads its
  // own as a float.
  std::function<float(const AdRewardMgr&)> multiplier;
};

TEST_F(AdRewardMgrTest, EachBoostDoublesItsOwnMultiplier) {
  const BoostCase cases[] = {
      {AdRewardType::Exp, [](const AdRewardMgr& m) { return m.exp_Multiple; }},
      {AdRewardType::InCome, [](const AdRewardMgr& m) { return m.gold_Multiple(); }},
      {AdRewardType::Speed, [](const AdRewardMgr& m) { return static_cast<float>(m.speed_Multiple); }}};
  for (const auto& c : cases) {
    AdRewardInfo* info = mgr().GetRewardInfo(c.type);
    // GetReward switches the effect on or off directly, with no timer involved. Each round
    // switches it off again, so the next case starts from multipliers of 1.
    info->GetReward(true);
    EXPECT_EQ(c.multiplier(mgr()), 2.0f) << EnumName(c.type);
    info->GetReward(false);
    EXPECT_EQ(c.multiplier(mgr()), 1.0f) << EnumName(c.type);
  }
  mgr().ppInfo->GetReward(true);  // the PP offer changes no multiplier
  EXPECT_EQ(mgr().gold_Multiple(), 1.0f);
  EXPECT_EQ(mgr().exp_Multiple, 1.0f);
  EXPECT_EQ(mgr().speed_Multiple, 1);
}

TEST_F(AdRewardMgrTest, CheckADWithdrawsAShownOfferAtOnce) {
  mgr().ShowAD(AdRewardType::Speed);
  AdRewardInfo* speed = mgr().GetRewardInfo(AdRewardType::Speed);
  ASSERT_EQ(speed->state, AdState::Show);
  // Three seconds is well inside the stay, so the withdrawal below comes from the message and not
  // from a timeout.
  Run(3);
  Send::SendMsg(msg::CheckAD{});
  EXPECT_EQ(speed->state, AdState::Ready);  // no cooling
  EXPECT_FALSE(mgr().showAD);
  EXPECT_EQ(mgr().curTime, 0.0f);
}

TEST_F(AdRewardMgrTest, ShowADOffersOnlyWhenNoOfferIsUpAndTheRecordIsReady) {
  mgr().ShowAD(AdRewardType::Exp);
  EXPECT_EQ(mgr().GetRewardInfo(AdRewardType::Exp)->state, AdState::Show);
  // Speed is ready, but Exp is already up, so the call changes nothing and the message count stays
  // at one.
  mgr().ShowAD(AdRewardType::Speed);
  EXPECT_EQ(mgr().GetRewardInfo(AdRewardType::Speed)->state, AdState::Ready);
  EXPECT_EQ(msgs->Count(SendType::ShowADBtn), 1u);
}

TEST_F(AdRewardMgrTest, TheStepDeltaIsTheEnginesFrameDelta) {
  // Sets the frame delta by hand and calls Update once. The three timers for offers, checks and
  // balloons start at zero and each gain the same 0.5 s.
  engine::Time::deltaTime = 0.5f;
  mgr().Update();
  EXPECT_FLOAT_EQ(mgr().curTime, 0.5f);
  EXPECT_FLOAT_EQ(mgr().checkTime, 0.5f);
  EXPECT_FLOAT_EQ(mgr().flyTime, 0.5f);
}

// ---- Double gold ----

TEST_F(AdRewardMgrTest, DoubleGoldIsAnnouncedEveryFiveSecondsAndExtendedOnce) {
  ReceiveDefaultParams();
  // Compares for equality with the messages recorded since the last Clear, so the count to wait
  // for starts over after each Clear.
  auto announced = [&](size_t n) { return msgs->Count(SendType::ShowGoldADBtn) == n; };
  ASSERT_TRUE(RunUntil([&] { return announced(1); }, 6));
  EXPECT_NEAR(now, 5, 0.03);
  const auto* first = msgs->Of(SendType::ShowGoldADBtn)[0];
  EXPECT_TRUE(first->args.Bool(0));
  // The second argument is the length of boost on offer in seconds: 60 for the first ad, 180 for
  // the extension checked further down.
  EXPECT_EQ(first->args.Float(1), 60.0f);
  EXPECT_TRUE(mgr().showDouble());
  EXPECT_TRUE(LocalSave::GetBool(AdRewardMgr::SHOW_DOUBLE_KEY, false));
  const double firstAt = now;
  ASSERT_TRUE(RunUntil([&] { return announced(2); }, 6));
  EXPECT_NEAR(now - firstAt, 5, 0.03);

  // The first ad: a 60 s boost.
  Send::SendMsg(msg::GetDoubleGold{60.0f});
  // The message is handled before SendMsg returns, so its effect can be checked without running a
  // step.
  EXPECT_EQ(mgr().doubleGold(), 2);
  EXPECT_EQ(LocalSave::GetInt(AdRewardMgr::DOUBLE_GOLD_KEY, 0), 2);
  EXPECT_EQ(mgr().doubleTime(), 60.0f);
  EXPECT_FALSE(mgr().double_15());
  EXPECT_EQ(mgr().gold_Multiple(), 2.0f);
  msgs->Clear();
  const double boughtAt = now;
  ASSERT_TRUE(RunUntil([&] { return announced(1); }, 6));
  EXPECT_NEAR(now - boughtAt, 5, 0.03);  // the ad restarted the announcement period
  EXPECT_EQ(msgs->Of(SendType::ShowGoldADBtn)[0]->args.Float(1), 180.0f);
  // Every step of the countdown tells the time left.
  const auto ticks = msgs->Of(SendType::DoubleGoldTime);
  // About 5 s in steps of 0.02 s give some 250 ticks, and one either way is allowed.
  EXPECT_NEAR(static_cast<double>(ticks.size()), (now - boughtAt) / kStep, 1.0);
  // The last tick should report about 55 s, the 60 bought less the 5 that have run.
  EXPECT_NEAR(ticks.back()->args.Float(0), 60.0 - (now - boughtAt), 0.01);
  EXPECT_TRUE(ticks.back()->args.Bool(1));
  // The remaining time is saved as the countdown runs, which lets a restarted app pick the boost
  // up again.
  EXPECT_NEAR(LocalSave::GetFloat(AdRewardMgr::DOUBLE_TIME_KEY, 0), mgr().doubleTime(), 1e-6);

  // The second ad extends it; after that nothing is offered until it ends.
  const float left = mgr().doubleTime();
  Send::SendMsg(msg::GetDoubleGold{180.0f});
  EXPECT_TRUE(mgr().double_15());
  // The extension is added to what is left and does not replace it: about 55 s plus 180 s gives
  // 235 s.
  EXPECT_FLOAT_EQ(mgr().doubleTime(), left + 180.0f);
  msgs->Clear();
  // The limit of 240 s covers the roughly 235 s that remain.
  ASSERT_TRUE(RunUntil([&] { return mgr().doubleGold() == 1; }, 240));
  EXPECT_EQ(msgs->Count(SendType::ShowGoldADBtn), 1u);  // only the one that closes the boost
  EXPECT_EQ(msgs->Of(SendType::ShowGoldADBtn)[0]->args.Float(1), 60.0f);
  EXPECT_EQ(mgr().doubleTime(), 0.0f);
  EXPECT_FALSE(mgr().double_15());
  EXPECT_EQ(LocalSave::GetInt(AdRewardMgr::DOUBLE_GOLD_KEY, 0), 1);
  // The fallback values here and in the next check differ from the expected ones, so a key that
  // was not saved fails the test.
  EXPECT_EQ(LocalSave::GetFloat(AdRewardMgr::DOUBLE_TIME_KEY, -1), 0.0f);
  EXPECT_FALSE(LocalSave::GetBool(AdRewardMgr::DOUBLE_15_KEY, true));
  EXPECT_EQ(msgs->Of(SendType::DoubleGoldTime).back()->args.Float(0), 0.0f);
  // Announcements resume.
  msgs->Clear();
  ASSERT_TRUE(RunUntil([&] { return announced(1); }, 6));
}

TEST_F(AdRewardMgrTest, WithIncomeAndDoubleGoldBothRunningAFarePaysFourTimes) {
  mgr().GetRewardInfo(AdRewardType::InCome)->GetReward(true);
  Send::SendMsg(msg::GetDoubleGold{300.0f});
  // The two boosts multiply: 2 from the income offer times 2 from double gold. The economy reads
  // the same product through AdRewards.
  EXPECT_EQ(mgr().gold_Multiple(), 4.0f);
  EXPECT_EQ(AdRewards::Get().GoldMultiple(), 4.0f);
}

TEST_F(AdRewardMgrTest, ABoostOnlyRunsDownWhileItsButtonIsAnnounced) {
  Send::SendMsg(msg::GetDoubleGold{300.0f});
  // Switched off by hand after the purchase. Over the next 2 s, about 100 steps, neither the time
  // nor the message count moves.
  mgr().showDouble(false);
  Run(2);
  EXPECT_EQ(mgr().doubleTime(), 300.0f);
  EXPECT_EQ(msgs->Count(SendType::DoubleGoldTime), 0u);
}

TEST_F(AdRewardMgrTest, CheckADWithdrawsTheAnnouncementOnlyWhileNoBoostRuns) {
  // One step past the 5 s announcement period, so the button has just been announced.
  Run(5.02);
  ASSERT_TRUE(mgr().showDouble());
  Send::SendMsg(msg::CheckAD{});
  EXPECT_FALSE(mgr().showDouble());
  EXPECT_FALSE(LocalSave::GetBool(AdRewardMgr::SHOW_DOUBLE_KEY, true));
  Send::SendMsg(msg::GetDoubleGold{300.0f});
  // The same message as before, but a boost is running now, so the announcement stays.
  Send::SendMsg(msg::CheckAD{});
  EXPECT_TRUE(mgr().showDouble());
}

class AdRestartTest : public AdRewardMgrTest {
 protected:
  // The values have to be saved before the manager is initialised, because it takes up the earlier
  // boost from them when it starts.
  void BeforeInit() override {
    // The previous run stopped 42.5 s before the end of its boost.
    LocalSave::SetInt(AdRewardMgr::DOUBLE_GOLD_KEY, 2);
    LocalSave::SetBool(AdRewardMgr::SHOW_DOUBLE_KEY, true);
    LocalSave::SetFloat(AdRewardMgr::DOUBLE_TIME_KEY, 42.5f);
    LocalSave::SetBool(AdRewardMgr::DOUBLE_15_KEY, false);
  }
};

TEST_F(AdRestartTest, ABoostResumesWithTheTimeLeftWhenTheAppStopped) {
  EXPECT_EQ(mgr().doubleGold(), 2);
  EXPECT_TRUE(mgr().showDouble());
  EXPECT_EQ(mgr().doubleTime(), 42.5f);
  Steps(1);
  ASSERT_EQ(msgs->Count(SendType::DoubleGoldTime), 1u);
  const auto* tick = msgs->Of(SendType::DoubleGoldTime)[0];
  // One step of the countdown: 42.5 less 0.02 leaves 42.48 s.
  EXPECT_FLOAT_EQ(tick->args.Float(0), 42.5f - kStep);
  EXPECT_TRUE(tick->args.Bool(1));
  EXPECT_EQ(mgr().gold_Multiple(), 2.0f);
}

// ---- Balloons ----

struct BalloonCase {
  // Also becomes the suffix of the generated test name, so it has to be unique and a valid
  // identifier.
  const char* name;
  // The SDK's reply as raw JSON. An empty string stands for a reply without content.
  const char* answer;
  bool shown;
  // Not looked at when shown is false; those rows carry Money merely to fill the field.
  FlyType kind;
};

class BalloonTest : public AdRewardMgrTest, public ::testing::WithParamInterface<BalloonCase> {};

TEST_P(BalloonTest, TheOffersKindDecidesTheBalloon) {
  const BalloonCase& c = GetParam();
  // The first balloon is asked for 30 s after start.
  ASSERT_TRUE(RunUntil([&] { return Triggers("FlyExci") == 1; }, 31));
  EXPECT_NEAR(now, 30, 0.03);
  EXPECT_EQ(TriggerEvents(), std::vector<std::string>{"FlyExci"});
  // The flag goes up with the request, before any answer, and so holds back a second request in
  // the meantime. A failed answer takes it down again, as the last branch checks.
  EXPECT_TRUE(mgr().showFly);
  AnswerTrigger("FlyExci", c.answer);
  // A delayed offer: the balloon plays its advertisement later, nothing is shown now.
  for (const auto& call : sent) EXPECT_NE(call.api, "showAds") << c.name;
  if (c.shown) {
    ASSERT_EQ(msgs->Count(SendType::ShowFlyBtn), 1u) << c.name;
    EXPECT_EQ(msgs->Of(SendType::ShowFlyBtn)[0]->args.Enum<FlyType>(0), c.kind) << c.name;
    // The offer is kept under its balloon kind, so it can be found again when the balloon is used.
    ASSERT_NE(mgr().GetAdDataByFlyType(c.kind), nullptr);
    EXPECT_EQ(mgr().GetAdDataByFlyType(c.kind)->id, "B_1");
    EXPECT_TRUE(mgr().showFly);
  } else {
    EXPECT_EQ(msgs->Count(SendType::ShowFlyBtn), 0u) << c.name;
    EXPECT_FALSE(mgr().showFly) << "no balloon went up, so the wait starts again";
  }
}

// A normal ad gives a Money balloon, and an incentive offer is sorted by its reward name:
// "cashCoin" gives Cash, "ppCoin" gives PPReward. An incentive offer of kind "empty" without a
// reward name, a negative code and an empty reply all give no balloon.
INSTANTIATE_TEST_SUITE_P(
    Answers, BalloonTest,
    ::testing::Values(BalloonCase{"Money", R"({"code":0,"data":{"id":"B_1","type":"normalAds","kind":"rewardVideo"}})",
                                  true, FlyType::Money},
                      BalloonCase{"Cash",
                                  R"({"code":0,"data":{"id":"B_1","type":"excitationAds","kind":"rewardVideo",
                        "rewardName":"cashCoin","price":150}})",
                                  true, FlyType::Cash},
                      BalloonCase{"PPReward",
                                  R"({"code":0,"data":{"id":"B_1","type":"excitationAds","kind":"rewardVideo",
                        "rewardName":"ppCoin","price":150}})",
                                  true, FlyType::PPReward},
                      BalloonCase{"UnknownReward",
                                  R"({"code":0,"data":{"id":"B_1","type":"excitationAds","kind":"empty"}})", false,
                                  FlyType::Money},
                      BalloonCase{"Refused", R"({"code":-1,"data":{"id":"B_1","type":"excitationAds","kind":"empty"}})",
                                  false, FlyType::Money},
                      BalloonCase{"NoAnswer", "", false, FlyType::Money}),
    [](const ::testing::TestParamInfo<BalloonCase>& info) { return std::string(info.param.name); });

TEST_F(AdRewardMgrTest, TheNextBalloonComesTheBalloonWaitAfterTheLastOneHasGone) {
  ReceiveDefaultParams();  // balloon wait 10 s
  ASSERT_TRUE(RunUntil([&] { return Triggers("FlyExci") == 1; }, 31));
  AnswerTrigger("FlyExci", R"({"code":0,"data":{"id":"B_1","type":"normalAds","kind":"rewardVideo"}})");
  ASSERT_EQ(msgs->Count(SendType::ShowFlyBtn), 1u);
  EXPECT_EQ(mgr().flyMaxTime, 10.0f);
  EXPECT_EQ(Triggers("rebatePopup"), 1u);
  // 60 s is six times the balloon wait, so a timer that kept running would have asked again.
  Run(60);  // the balloon is up: no further request
  EXPECT_EQ(Triggers("FlyExci"), 1u);
  Send::SendMsg(msg::HideFlyBtn{});
  EXPECT_FALSE(mgr().showFly);
  // The 10 s wait starts when the balloon is hidden, and 11 s leaves room for it.
  ASSERT_TRUE(RunUntil([&] { return Triggers("FlyExci") == 2; }, 11));
  // The timer is back at zero in the step that sends the request.
  EXPECT_NEAR(mgr().flyTime, 0, 1e-6);
  EXPECT_TRUE(mgr().showFly);
}

TEST_F(AdRewardMgrTest, AMoneyBalloonPaysNothingWithoutTheCitysUpgrades) {
  engine::LogCapture cap;
  // This fixture provides no city upgrades to work the reward out from, so the result is zero and
  // the reason is logged.
  EXPECT_EQ(mgr().GetPopcornReward().Number(), 0.0);
  EXPECT_TRUE(cap.Contains("a money balloon pays nothing"));
}

// ---- PP offer ----

TEST_F(AdRewardMgrTest, ThePPOfferIsAskedForAfterItsWaitAndShownWhenThePPCoinIsOffered) {
  engine::LogCapture cap;
  ASSERT_TRUE(RunUntil([&] { return Triggers("randomPPTool") == 1; }, 61));
  EXPECT_NEAR(now, 60, 0.03);
  EXPECT_EQ(cap.Count("zorp update"), 1);
  // Raised when the request goes out, not when the offer appears, so no second request follows
  // while the answer is awaited.
  EXPECT_TRUE(mgr().showADPP);
  AnswerTrigger("randomPPTool", kPPOffer);
  EXPECT_EQ(cap.Count("zorp TriggerExci"), 1);
  EXPECT_EQ(mgr().ppAdId, "PP_1");
  EXPECT_EQ(mgr().ppPrice, 300);
  EXPECT_EQ(mgr().ppInfo->state, AdState::Show);
  EXPECT_EQ(mgr().ppInfo->showTime, 30.0f);  // fallback stay
  // showTimePP is drawn from a range, so the test checks its bounds of 25 and 34 instead of one
  // value.
  EXPECT_GE(mgr().showTimePP, 25.0f);
  EXPECT_LE(mgr().showTimePP, 34.0f);
  ASSERT_GE(msgs->Count(SendType::ShowADBtn), 1u);  // the x2 offers have had their turns too
  EXPECT_EQ(msgs->Of(SendType::ShowADBtn).back()->args.Obj<AdRewardInfo*>(0), mgr().ppInfo.get());
  // The offer travels with its popup tag.
  EXPECT_EQ(TriggerEvents().back(), "rebatePopup");
  // The tag is the name of the asking event with "_pp" added, here "randomPPTool" plus "_pp".
  EXPECT_EQ(GameData("rebatePopup"), (Vuxa::Json{{"evTag", "randomPPTool_pp"}}));

  // Unpressed, it goes after its stay and the wait starts again.
  const double shownAt = now;
  ASSERT_TRUE(RunUntil([&] { return mgr().ppInfo->state != AdState::Show; }, 31));
  EXPECT_NEAR(now - shownAt, 30, 0.03);
  EXPECT_EQ(mgr().ppInfo->state, AdState::Cooling);
  EXPECT_FALSE(mgr().showADPP);
  EXPECT_LE(mgr().curTimePP, kStep);  // the wait restarted in that very step
}

TEST_F(AdRewardMgrTest, ARefusedPPRequestIsRepeatedAfterAnotherWait) {
  ASSERT_TRUE(RunUntil([&] { return Triggers("randomPPTool") == 1; }, 61));
  // A valid offer, but for "cashCoin". This request accepts "ppCoin", so the manager treats the
  // answer as a refusal: the flag drops, the timer returns to zero and the record stays Ready
  // without cooling.
  AnswerTrigger("randomPPTool", R"({"code":0,"data":{"id":"X","type":"excitationAds","kind":"rewardVideo",
                                   "rewardName":"cashCoin","price":5}})");
  EXPECT_FALSE(mgr().showADPP);
  EXPECT_EQ(mgr().curTimePP, 0.0f);
  EXPECT_EQ(mgr().ppInfo->state, AdState::Ready);
  const double refusedAt = now;
  ASSERT_TRUE(RunUntil([&] { return Triggers("randomPPTool") == 2; }, 61));
  // The wait is the same 60 s as the first one, counted from the refusal.
  EXPECT_NEAR(now - refusedAt, 60, 0.03);
}

class AdWithoutCashOutTest : public AdRewardMgrTest {
 protected:
  // Keeps the fixture from starting the SDK, which leaves the cash-out program off.
  bool StartsSdk() const override { return false; }
};

TEST_F(AdWithoutCashOutTest, NoPPOfferIsAskedForWhileTheCashOutProgramIsOff) {
  // 200 s would hold three waits of 60 s, so a request that was merely late would still show up.
  Run(200);
  for (const auto& e : TriggerEvents()) EXPECT_NE(e, "randomPPTool");
  // The timer itself stands still, so the wait has not been used up in advance.
  EXPECT_EQ(mgr().curTimePP, 0.0f);
}

// ---- Requests ----

TEST_F(AdRewardMgrTest, EveryRequestCarriesTheGameStateAndTheExtraKeysTravelOnce) {
  mgr().AddExtraParam("isSingleLevelMax", Vuxa::OrderedJson(true));
  mgr().AddExtraParam("note", Vuxa::OrderedJson("a"));
  mgr().AddExtraParam("isSingleLevelMax", Vuxa::OrderedJson(false));  // replaces the waiting value
  // The result is compared as text, so the order of keys counts: the game state first, then the
  // extra keys as first added. Replacing "isSingleLevelMax" keeps its place ahead of "note".
  EXPECT_EQ(mgr().GetGlobalParam(),
            R"({"currentCountry":1,"gameLevel":1,"unlockCountryNum":0,"isSingleLevelMax":false,"note":"a"})");
  // Building the parameter string empties the waiting keys, and the next call returns the bare
  // game state.
  EXPECT_TRUE(mgr().extraParam().empty());
  EXPECT_EQ(mgr().GetGlobalParam(), R"({"currentCountry":1,"gameLevel":1,"unlockCountryNum":0})");
}

TEST_F(AdRewardMgrTest, ThePurchaseHooksReachTheManager) {
  // Goes through the AdRewards interface, as the purchase code does, instead of calling the
  // manager. The key waits there until the next request takes it along.
  AdRewards::Get().AddExtraParam("isSingleLevelMax", true);
  AdRewards::Get().TriggerExci("trainLevelUp");
  ASSERT_EQ(TriggerEvents(), std::vector<std::string>{"trainLevelUp"});
  EXPECT_EQ(GameData("trainLevelUp")["isSingleLevelMax"], true);
  AdRewards::Get().TriggerExci("changeCountry");
  // The first request used the key up, so the second one goes without it.
  EXPECT_FALSE(GameData("changeCountry").contains("isSingleLevelMax"));
}

TEST_F(AdRewardMgrTest, TheCityAndTheEconomyReadTheMultipliersAndTheStepThroughAdRewards) {
  mgr().exp_Multiple = 2;
  mgr().speed_Multiple = 2;
  EXPECT_EQ(AdRewards::Get().ExpMultiple(), 2);
  EXPECT_EQ(AdRewards::Get().SpeedMultiple(), 2);
  engine::Time::deltaTime = kStep;
  AdRewards::Get().Update();
  EXPECT_FLOAT_EQ(mgr().checkTime, kStep);
  // Clear puts both multipliers back to 1, which the interface reports where it gave 2 a moment
  // ago.
  mgr().Clear();
  EXPECT_EQ(AdRewards::Get().ExpMultiple(), 1);
  EXPECT_EQ(AdRewards::Get().SpeedMultiple(), 1);
  AdRewards::Get().Update();
  EXPECT_FLOAT_EQ(mgr().checkTime, kStep);
  // Cleared, the manager no longer hears the bus.
  Send::SendMsg(msg::GetDoubleGold{60.0f});
  // Before Clear this message would have raised the value to 2.
  EXPECT_EQ(mgr().doubleGold(), 1);
}

struct Occasion {
  const char* event;
  // Picks the call to make, since offers and plain advertisements go out through different
  // methods.
  bool offer;  // TriggerExci, else TriggerAd
};

TEST_F(AdRewardMgrTest, EveryOccasionReachesTheSdkUnderItsNameWithTheGameState) {
  const Occasion occasions[] = {
      {AdEvent::randomTool, false},
      {AdEvent::randomTool_appear, false},
      {AdEvent::doubleGold, false},
      {AdEvent::offlineReward, false},
      {AdEvent::offlineReward_appear, false},
      {AdEvent::levelUp_plus, false},
      {AdEvent::levelUp_close, false},
      {AdEvent::signIn, false},
      {AdEvent::cashWithdraw, false},
      {AdEvent::closeWindow, false},
      {AdEvent::rebatePopup_close, false},
      {AdEvent::cashPopup_close, false},
      {AdEvent::FlyExci, true},
      {AdEvent::randomPPTool, true},
      {AdEvent::levelUpClose, true},
      {AdEvent::trainLevelUp, true},
      {AdEvent::stationLevelUp, true},
      {AdEvent::facilitiesLevelUp, true},
      {AdEvent::decorateLevelUp, true},
      {AdEvent::changeCountry, true},
  };
  for (const auto& o : occasions) {
    if (o.offer)
      mgr().TriggerExci(o.event);
    else
      mgr().TriggerAd(o.event);
    // The requests pile up in one list over the loop, so the newest entry is the one to compare.
    ASSERT_EQ(TriggerEvents().back(), o.event);
    // Equality also shows that no extra key has slipped into the request.
    EXPECT_EQ(GameData(o.event), (Vuxa::Json{{"currentCountry", 1}, {"gameLevel", 1}, {"unlockCountryNum", 0}}))
        << o.event;
  }
}

struct AdCase {
  const char* name;
  const char* trigger;
  // The SDK's answer to the showAds call. It is given when the trigger's answer leads to an
  // advertisement being shown.
  const char* show;  // nullptr: nothing to show
  const char* outcome;
  // Whether the "FloatTip" window is expected to open while the advertisement is still loading.
  bool loadingTip;
};

class TriggerAdTest : public AdRewardMgrTest, public ::testing::WithParamInterface<AdCase> {};

TEST_P(TriggerAdTest, TheOutcomeReachesSuccessOrFailure) {
  const AdCase& c = GetParam();
  // Starts as neither result, so a request that calls no action at all fails the comparison.
  std::string outcome = "nothing";
  mgr().TriggerAd(
      "levelUp_plus", [&] { outcome = "succ"; }, [&] { outcome = "fail"; });
  AnswerTrigger("levelUp_plus", c.trigger);
  if (c.show) {
    // Checked before answering, because AnswerLast replies to whichever call came last.
    ASSERT_EQ(Last().api, "showAds") << c.name;
    AnswerLast(c.show);
  }
  EXPECT_EQ(outcome, c.outcome) << c.name;
  EXPECT_EQ(Vuxa::WindowMgr::Instance().allList.count("FloatTip"), c.loadingTip ? 1u : 0u) << c.name;
}

// Code 201 counts as success with nothing shown. Code 202 fails, and opens the tip for a rewarded
// video but not for an interstitial. An incentive offer fails here too, because TriggerAd expects
// a normal advertisement.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, TriggerAdTest,
    ::testing::Values(
        AdCase{"Watched", R"({"code":0,"data":{"id":"A","type":"normalAds","kind":"rewardVideo"}})", R"({"code":0})",
               "succ", false},
        AdCase{"ShowFailed", R"({"code":0,"data":{"id":"A","type":"normalAds","kind":"rewardVideo"}})", R"({"code":1})",
               "fail", false},
        AdCase{"AlreadyRewarded", R"({"code":201})", nullptr, "succ", false},
        AdCase{"StillLoading", R"({"code":202,"data":{"id":"A","type":"normalAds","kind":"rewardVideo"}})", nullptr,
               "fail", true},
        AdCase{"InterstitialNotReady", R"({"code":202,"data":{"id":"A","type":"normalAds","kind":"interstitial"}})",
               nullptr, "fail", false},
        AdCase{"Refused", R"({"code":-1,"data":{"id":"A","type":"normalAds","kind":"rewardVideo"}})", nullptr, "fail",
               false},
        AdCase{"NoAnswer", "", nullptr, "fail", false},
        AdCase{"AnOfferInstead", R"({"code":0,"data":{"id":"A","type":"excitationAds","kind":"rewardVideo"}})", nullptr,
               "fail", false}),
    [](const ::testing::TestParamInfo<AdCase>& info) { return std::string(info.param.name); });

TEST_F(AdRewardMgrTest, TriggerAdWithoutActionsStillAsks) {
  // Both actions are left empty. Calling an empty std::function throws, so the manager has to test
  // for one before it reports the result.
  mgr().TriggerAd("closeWindow");
  AnswerTrigger("closeWindow", R"({"code":0,"data":{"id":"A","type":"normalAds","kind":"interstitial"}})");
  ASSERT_EQ(Last().api, "showAds");
  AnswerLast(R"({"code":0})");
  // Game time runs at its normal rate once the advertisement is over.
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

struct PopupCase {
  // Null leaves the key out of the reply altogether, which is a case of its own.
  const char* rewardName;
  const char* window;  // nullptr: none
  const char* evTag;
  // Tells which of two window managers holds the popup: the game's own when true, the SDK's when
  // false.
  bool gameLayer;
};

class RewardPopupTest : public AdRewardMgrTest, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(RewardPopupTest, AnOfferWithoutACallbackOpensItsPopup) {
  const PopupCase& c = GetParam();
  engine::LogCapture cap;
  mgr().TriggerExci("levelUpClose");
  // The reply is put together from pieces so that the reward name can be missing. The closing
  // braces come last in either case.
  AnswerTrigger("levelUpClose", std::string(R"({"code":0,"data":{"id":"R","type":"excitationAds",
                    "kind":"rewardVideo","price":80)") +
                                    (c.rewardName ? std::string(R"(,"rewardName":")") + c.rewardName + "\"" : "") +
                                    "}}");
  EXPECT_EQ(TriggerEvents().back(), "rebatePopup");
  EXPECT_EQ(GameData("rebatePopup"), (Vuxa::Json{{"evTag", c.evTag}}));
  // Two classes share the name WindowMgr. The leading :: on the next line selects the game's,
  // while this one belongs to the SDK layer.
  const bool sdkWindow = Vuxa::WindowMgr::Instance().allList.count("RewardCollect") > 0;
  const bool gameWindow = ::WindowMgr::Instance().allList.count("RandomCashWindow") > 0;
  if (!c.window) {
    EXPECT_FALSE(sdkWindow || gameWindow);
    // An unknown reward name opens neither window and is logged once, although the popup tag has
    // been sent by then.
    EXPECT_EQ(cap.Count("no suitable rewardName"), 1);
  } else {
    EXPECT_EQ(sdkWindow, !c.gameLayer);
    EXPECT_EQ(gameWindow, c.gameLayer);
  }
}

// The tag ends in "_pp" for "ppCoin" and for a missing name, and in "_cash" for the other two.
// "gem" therefore sends a "_cash" tag without opening a window.
INSTANTIATE_TEST_SUITE_P(Names, RewardPopupTest,
                         ::testing::Values(PopupCase{"ppCoin", "RewardCollect", "levelUpClose_pp", false},
                                           PopupCase{nullptr, "RewardCollect", "levelUpClose_pp", false},
                                           PopupCase{"cashCoin", "RandomCashWindow", "levelUpClose_cash", true},
                                           PopupCase{"gem", nullptr, "levelUpClose_cash", false}));

TEST_F(AdRewardMgrTest, ARefusedOfferOpensNothingAndReachesTheCallbackAsNone) {
  bool called = false;
  // Starts as a real object, so the null check below proves that the callback was handed null.
  std::shared_ptr<Vuxa::ShowAdCbData> got = std::make_shared<Vuxa::ShowAdCbData>();
  mgr().TriggerExci("stationLevelUp", [&](std::shared_ptr<Vuxa::ShowAdCbData> r) {
    called = true;
    got = r;
  });
  AnswerTrigger("stationLevelUp", R"({"code":-1,"data":{"id":"R","type":"excitationAds","kind":"rewardVideo"}})");
  EXPECT_TRUE(called);
  EXPECT_EQ(got, nullptr);
  EXPECT_EQ(TriggerEvents(), std::vector<std::string>{"stationLevelUp"});  // no popup tag
}

TEST_F(AdRewardMgrTest, APopupsCloseActionPaysOrAsksForTheCloseAdvertisement) {
  // The returned action takes a result code: 0 sends ShowCoin with the given mask, -1 asks for the
  // named advertisement, and 5 does neither.
  auto close = mgr().PopupCloseAction(AdRewardMgr::kMaskCash, "cashPopup_close");
  close(0);
  ASSERT_EQ(msgs->Count(SendType::ShowCoin), 1u);
  // The cash mask has the value 2 and arrives unchanged in the message.
  EXPECT_EQ(msgs->Of(SendType::ShowCoin)[0]->args.Int(0), 2);
  close(-1);
  EXPECT_EQ(TriggerEvents(), std::vector<std::string>{"cashPopup_close"});
  close(5);
  // Both counts are unchanged after close(5).
  EXPECT_EQ(msgs->Count(SendType::ShowCoin), 1u);
  EXPECT_EQ(TriggerEvents().size(), 1u);
}

}  // namespace
