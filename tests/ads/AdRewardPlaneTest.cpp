// The offer planes of the main screen: which plane takes which offer, the button popping in with
// its kind, the draining ring, what a press does with the advertisement's answer, the PP popup,
// and the timer views of the running boosts.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "ads/AdRewardMgr.h"
#include "ads/AdRewardPlane.h"
#include "ui/RewardPlayer.h"
#include "engine/ui/EventSystem.h"
#include "framework/BaseWindow.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "framework/WindowMgr.h"
#include "ui/GameWindowFixture.h"
#include "ui/MainWindow.h"

namespace {

using gamewintest::BusLog;

// Takes the place of the SDK layer's reward popup and keeps what it was opened with.
class RewardCollectStandIn : public Vuxa::BaseWindow {
  ZR_COMPONENT(RewardCollectStandIn)
 public:
  void OnPreOpenWithParams(const MsgArgs& parms) override {
    opened = parms;
    ++opens;
  }
  MsgArgs opened;
  int opens = 0;
};

class AdRewardPlaneTest : public gamewintest::GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    // Only the offers a test makes: the manager's own waits never run out.
    mgr().showTime = std::numeric_limits<float>::max();
    mgr().showTimePP = std::numeric_limits<float>::max();
    MainWindow* win = MainWindow::Instance();
    ASSERT_TRUE(win && win->hasOpen);
    x2 = win->gameObject()->Find("ingame/AdRewardPlane")->GetComponent<AdRewardPlane>();
    pp = win->gameObject()->Find("ingame/AdRewardPlanePP")->GetComponent<AdRewardPlane>();
    ASSERT_NE(x2, nullptr);
    ASSERT_NE(pp, nullptr);
    ASSERT_FALSE(x2->isPPCard);
    ASSERT_TRUE(pp->isPPCard);
    ASSERT_FALSE(Up(x2));
    ASSERT_FALSE(Up(pp));
    bus = std::make_unique<BusLog>(std::initializer_list<SendType>{SendType::RewardADAdapt, SendType::CheckAD,
                                                                   SendType::GetADReward, SendType::ShowCoin});
  }
  void TearDown() override {
    bus.reset();
    GameWindowTest::TearDown();
  }

  static AdRewardMgr& mgr() { return AdRewardMgr::Instance(); }
  static engine::GameObject* Button(const AdRewardPlane* p) { return p->btnADReward.Get()->gameObject(); }
  static bool Up(const AdRewardPlane* p) { return Button(p)->activeSelf(); }
  static bool Usable(const AdRewardPlane* p) { return p->btnADReward.Get()->interactable(); }
  static float Fill(const AdRewardPlane* p) { return p->imgAdFill.Get()->fillAmount(); }
  static float ListY(const AdRewardPlane* p) { return p->listPlane.Get()->transform().localPosition.y; }
  static const AdRewardView* ViewOf(const AdRewardPlane* p, AdRewardType type) {
    for (const AdRewardView& v : p->adRewardViews)
      if (v.info && v.info->type == type) return &v;
    return nullptr;
  }
  static bool ViewShown(const AdRewardPlane* p, AdRewardType type) {
    const AdRewardView* v = ViewOf(p, type);
    return v && v->go.Get()->activeSelf();
  }

  // Offers an x2 kind the way the manager's timer does.
  AdRewardInfo* OfferX2(AdRewardType type) {
    AdRewardInfo* info = mgr().GetRewardInfo(type);
    EXPECT_EQ(info->state, AdState::Ready);
    info->Show();
    return info;
  }
  // The PP timer runs out, the SDK answers with a PayPal-card offer and the manager shows it.
  void OfferPP(const std::string& id, int price) {
    mgr().showTimePP = 0;
    Step();
    mgr().showTimePP = std::numeric_limits<float>::max();
    AnswerTrigger("randomPPTool", R"({"code":0,"data":{"id":")" + id +
                                      R"(","type":"excitationAds","kind":"rewardVideo","price":)" +
                                      std::to_string(price) + R"(,"rewardName":"ppCoin"}})");
    ASSERT_EQ(mgr().ppInfo->state, AdState::Show);
  }
  // A press and release at a window pixel (top-left origin), one frame apart.
  void Tap(float x, float y) {
    engine::EventSystem::Get().Pointer(2, x, y);
    Step();
    engine::EventSystem::Get().Pointer(3, x, y);
    Step();
  }
  std::vector<bool> Adapts() const {
    std::vector<bool> out;
    for (const MsgArgs& a : bus->Of(SendType::RewardADAdapt)) out.push_back(a.Bool(0));
    return out;
  }

  AdRewardPlane* x2 = nullptr;
  AdRewardPlane* pp = nullptr;
  std::unique_ptr<BusLog> bus;
};

TEST_F(AdRewardPlaneTest, EachPlaneTakesOnlyItsOwnKindOfOffer) {
  OfferX2(AdRewardType::Speed);
  EXPECT_TRUE(Up(x2));
  EXPECT_FALSE(Up(pp));
  OfferPP("PP_3", 120);
  EXPECT_TRUE(Up(pp));
  EXPECT_EQ(pp->adInfo, mgr().ppInfo.get());
  EXPECT_EQ(x2->adInfo, mgr().GetRewardInfo(AdRewardType::Speed));
  // Only the x2 plane moves the double-gold panel out of its way.
  EXPECT_EQ(Adapts(), std::vector<bool>{true});

  // Another ad reward withdraws the x2 offer; the PP offer stays.
  Send::SendMsg(msg::CheckAD{});
  RunFor(0.6);
  EXPECT_FALSE(Up(x2));
  EXPECT_TRUE(Up(pp));
  EXPECT_EQ(Adapts(), (std::vector<bool>{true, false}));
  // Already gone: a later reward changes nothing.
  Send::SendMsg(msg::CheckAD{});
  EXPECT_EQ(Adapts(), (std::vector<bool>{true, false}));
}

TEST_F(AdRewardPlaneTest, TheButtonPopsInWithTheIconAndLabelOfItsKind) {
  struct Case {
    AdRewardType type;
    const char* icon;
    const char* label;
  };
  const Case cases[] = {{AdRewardType::InCome, "bonus_money", "Money x2"},
                        {AdRewardType::Speed, "bonus_speed", "Speed x2"},
                        {AdRewardType::Exp, "bonus_xp", "Exp x2"}};
  const engine::Vec3 full = Button(x2)->transform().localScale;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ClearSounds();
    const size_t appears = CountOf(Triggers(), "randomTool_appear");
    OfferX2(c.type);
    ASSERT_TRUE(Up(x2));
    EXPECT_TRUE(Usable(x2));
    EXPECT_EQ(x2->imgAdIcon.Get()->sprite, c.icon);
    EXPECT_EQ(x2->txtDesc.Get()->text, c.label);
    EXPECT_FLOAT_EQ(Fill(x2), 1);
    EXPECT_FLOAT_EQ(Button(x2)->transform().localScale.x, 0);
    EXPECT_TRUE(Played("ADBtn"));
    EXPECT_EQ(CountOf(Triggers(), "randomTool_appear"), appears + 1);
    RunFor(0.55);
    EXPECT_FLOAT_EQ(Button(x2)->transform().localScale.x, 1);
    EXPECT_EQ(Button(x2)->transform().localScale, full);
    EXPECT_FLOAT_EQ(ListY(x2), x2->adaptY);  // the timer views step down under the button

    Send::SendMsg(msg::CheckAD{});
    EXPECT_FALSE(Usable(x2));
    RunFor(1.1);
    EXPECT_FALSE(Up(x2));
    EXPECT_FLOAT_EQ(ListY(x2), AdRewardPlane::kListRestY);
    RunFor(1.1);  // past the record's cooling
  }
  EXPECT_EQ(Adapts(), (std::vector<bool>{true, false, true, false, true, false}));
}

TEST_F(AdRewardPlaneTest, TheRingDrainsOverTheOffersStayAndThenTheButtonLeaves) {
  AdRewardInfo* info = OfferX2(AdRewardType::Exp);
  const float stay = info->showTime;
  ASSERT_GT(stay, 4);
  RunFor(0.5);
  const float drain = info->showTime;  // the ring starts once the button has popped in
  EXPECT_NEAR(Fill(x2), 1, 0.01);
  RunFor(drain / 2);
  EXPECT_NEAR(Fill(x2), 0.5, 0.02);  // linear
  EXPECT_TRUE(Up(x2));
  RunFor(drain / 2 + 0.05);
  EXPECT_FLOAT_EQ(Fill(x2), 0);
  EXPECT_FALSE(Usable(x2));
  EXPECT_EQ(info->state, AdState::Cooling);  // the ring and the offer end together
  RunFor(0.55);
  EXPECT_FALSE(Up(x2));
  EXPECT_EQ(Adapts(), (std::vector<bool>{true, false}));
  EXPECT_EQ(bus->Count(SendType::CheckAD), 0u);
}

TEST_F(AdRewardPlaneTest, AWatchedAdStartsTheBoostAndItsTimerViewShowsWhileItRuns) {
  AdRewardInfo* info = OfferX2(AdRewardType::InCome);
  RunFor(1);
  ClearSounds();
  Tap(150, 400);  // where the x2 offer sits, at the left under the top bar
  EXPECT_TRUE(info->inWatching);
  EXPECT_FALSE(Usable(x2));  // one advertisement at a time
  EXPECT_FALSE(x2->btnADReward.Get()->Click());
  EXPECT_EQ(CountOf(Triggers(), "randomTool"), 1u);
  AnswerAd("randomTool", true);
  EXPECT_TRUE(Played("up"));
  EXPECT_FALSE(info->inWatching);
  EXPECT_EQ(info->state, AdState::InUse);
  EXPECT_EQ(mgr().goldRewardMul, 2.0f);
  EXPECT_EQ(bus->Count(SendType::CheckAD), 1u);
  EXPECT_EQ(Adapts(), (std::vector<bool>{true, false}));

  ASSERT_TRUE(ViewShown(x2, AdRewardType::InCome));
  EXPECT_FALSE(ViewShown(x2, AdRewardType::Speed));
  EXPECT_FALSE(ViewShown(x2, AdRewardType::Exp));
  EXPECT_FALSE(ViewShown(pp, AdRewardType::InCome));  // the PP plane leaves the boosts to the x2 plane
  const AdRewardView* view = ViewOf(x2, AdRewardType::InCome);
  EXPECT_EQ(view->txtTime.Get()->text, "0:30");
  RunFor(0.6);
  EXPECT_FALSE(Up(x2));
  EXPECT_EQ(view->Bg()->transform().localScale, engine::Vec3(view->m_scale_x, view->m_scale_y, view->m_scale_z));
  RunFor(4);
  EXPECT_EQ(view->txtTime.Get()->text, "0:25");

  RunFor(25.5);  // the boost ends
  EXPECT_EQ(mgr().goldRewardMul, 1.0f);
  RunFor(0.6);
  EXPECT_FALSE(ViewShown(x2, AdRewardType::InCome));
  EXPECT_EQ(view->txtTime.Get()->text, "0:00");
}

TEST_F(AdRewardPlaneTest, AFailedAdLetsTheRingFinishFromWhereItStood) {
  AdRewardInfo* info = OfferX2(AdRewardType::Speed);
  RunFor(0.5);
  const float drain = info->showTime;
  RunFor(drain / 4);
  ASSERT_TRUE(x2->btnADReward.Get()->Click());
  const float pressedAt = Fill(x2);
  const float left = info->showTime;
  EXPECT_NEAR(pressedAt, 0.75, 0.02);
  RunFor(3);  // the advertisement is on its way: the ring and the offer wait for it
  EXPECT_FLOAT_EQ(Fill(x2), pressedAt);
  EXPECT_FLOAT_EQ(info->showTime, left);

  AnswerAd("randomTool", false);
  EXPECT_FALSE(info->inWatching);
  EXPECT_TRUE(Usable(x2));
  EXPECT_EQ(info->state, AdState::Show);
  RunFor(left / 2);
  EXPECT_NEAR(Fill(x2), pressedAt / 2, 0.02);
  RunFor(left / 2 + 0.05);
  EXPECT_FLOAT_EQ(Fill(x2), 0);
  RunFor(0.55);
  EXPECT_FALSE(Up(x2));
  EXPECT_EQ(info->state, AdState::Cooling);
  EXPECT_EQ(mgr().speed_Multiple, 1);
  EXPECT_EQ(bus->Count(SendType::CheckAD), 0u);
  EXPECT_FALSE(ViewShown(x2, AdRewardType::Speed));
}

TEST_F(AdRewardPlaneTest, PressingThePPOfferOpensTheRewardPopupForThePendingOffer) {
  auto* host = engine::GameObject::Create("Win_RewardCollect");
  host->SetActive(false);
  auto* popup = host->AddComponent<RewardCollectStandIn>();
  popup->RunCreate("RewardCollect");
  Vuxa::WindowMgr::Instance().allList["RewardCollect"].window.Reset(popup);

  OfferPP("PP_9", 250);
  ASSERT_TRUE(Up(pp));
  EXPECT_EQ(pp->adId, "PP_9");
  EXPECT_EQ(pp->price, 250);
  EXPECT_EQ(pp->imgAdIcon.Get()->sprite, "bonus_pp");
  EXPECT_EQ(pp->txtDesc.Get()->text, "Bonus");
  RunFor(1);
  ASSERT_TRUE(pp->btnADReward.Get()->Click());
  EXPECT_EQ(CountOf(Points(), "ppToolClick"), 1u);
  EXPECT_FALSE(mgr().ppInfo->inWatching);
  EXPECT_EQ(mgr().ppInfo->state, AdState::Ready);  // withdrawn without cooling
  EXPECT_FALSE(mgr().showADPP);                    // the PP wait starts again
  EXPECT_FALSE(Usable(pp));
  RunFor(0.6);
  EXPECT_FALSE(Up(pp));
  EXPECT_TRUE(Adapts().empty());

  ASSERT_EQ(popup->opens, 1);
  ASSERT_EQ(popup->opened.size(), 3u);
  EXPECT_EQ(popup->opened.Str(0), "PP_9");
  EXPECT_EQ(popup->opened.Int(1), 250);
  auto close = popup->opened.Obj<AdRewardMgr::PopupClose>(2);
  ASSERT_TRUE(close);
  close(0);
  ASSERT_EQ(bus->Count(SendType::ShowCoin), 1u);
  EXPECT_EQ(bus->Of(SendType::ShowCoin)[0].Int(0), AdRewardMgr::kMaskPP);
  close(-1);
  EXPECT_EQ(CountOf(Triggers(), "rebatePopup_close"), 1u);
}

TEST_F(AdRewardPlaneTest, EveryTimerViewShowsItsOffersTimeLeft) {
  ASSERT_EQ(x2->adRewardViews.size(), mgr().adList.size());
  EXPECT_FALSE(x2->btnPrefab.Get()->activeSelf());
  const std::pair<AdRewardType, const char*> icons[] = {
      {AdRewardType::Exp, "bonus_xp"}, {AdRewardType::InCome, "bonus_money"}, {AdRewardType::Speed, "bonus_speed"}};
  for (size_t i = 0; i < 3; ++i) {
    const AdRewardView& v = x2->adRewardViews[i];
    EXPECT_EQ(v.info, mgr().adList[i].get());
    EXPECT_EQ(v.info->type, icons[i].first);
    EXPECT_EQ(v.imgIcon.Get()->sprite, icons[i].second);
    EXPECT_FALSE(v.go.Get()->activeSelf());
    EXPECT_EQ(v.go.Get()->parent(), x2->listPlane.Get());
  }
  const std::pair<float, const char*> times[] = {{125, "2:05"}, {9.99f, "0:09"}, {0, "0:00"}};
  for (size_t i = 0; i < 3; ++i) mgr().adList[i]->curTime = times[i].first;
  Send::SendMsg(msg::StartRewardTime{});
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(x2->adRewardViews[i].txtTime.Get()->text, times[i].second) << i;

  // Successive ticks: each label follows its own offer across and within whole seconds, and back up
  // when a new boost starts at the same seconds another view shows.
  const std::array<std::pair<float, const char*>, 3> rounds[] = {
      {{{124.5f, "2:04"}, {9.5f, "0:09"}, {30, "0:30"}}},
      {{{124.01f, "2:04"}, {9.0f, "0:09"}, {29.99f, "0:29"}}},
      {{{123.99f, "2:03"}, {8.99f, "0:08"}, {29.5f, "0:29"}}},
      {{{-0.5f, "0:00"}, {0, "0:00"}, {124.5f, "2:04"}}},
      {{{9.5f, "0:09"}, {124.5f, "2:04"}, {0.5f, "0:00"}}},
  };
  for (size_t r = 0; r < std::size(rounds); ++r) {
    for (size_t i = 0; i < 3; ++i) mgr().adList[i]->curTime = rounds[r][i].first;
    Send::SendMsg(msg::StartRewardTime{});
    for (size_t i = 0; i < 3; ++i)
      EXPECT_EQ(x2->adRewardViews[i].txtTime.Get()->text, rounds[r][i].second) << "round " << r << " view " << i;
  }
}

class AutoplayOfferTest : public AdRewardPlaneTest {
 protected:
  BootOptions Options() const override {
    BootOptions o = AdRewardPlaneTest::Options();
    o.autoplay = true;
    return o;
  }
};

TEST_F(AutoplayOfferTest, TheAutomaticPlayerTakesAnOfferAfterAFewSeconds) {
  AdRewardInfo* info = OfferX2(AdRewardType::Exp);
  RunFor(RewardPlayer::kOfferNoticeSeconds - 0.2);
  EXPECT_EQ(CountOf(Triggers(), "randomTool"), 0u);
  RunFor(0.4);
  ASSERT_EQ(CountOf(Triggers(), "randomTool"), 1u);
  AnswerAd("randomTool", true);
  EXPECT_EQ(info->state, AdState::InUse);
  EXPECT_EQ(mgr().exp_Multiple, 2.0f);
}

}  // namespace
