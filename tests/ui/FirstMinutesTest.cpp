// A new player's first two minutes on the main screen, frame by frame: at no frame do two teaching
// elements show at once, none covers the gold counter, and the balloon covers no button. The
// teaching elements are the tutorial's cards (welcome, upgrade hint with its finger), the bubble
// over the city (first-tap or station hint), the fingers on the bank, the city button and the cash
// entrance, and the reward balloon. Walked idle (nobody touches the screen) and pressed through
// (the tutorial, the hints and a balloon in turn), in portrait and on a landscape window. The cards
// and the bubble cover no button either (the upgrade hint's finger points at the upgrade cards).
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "ads/AdRewardMgr.h"
#include "city/SceneMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/StationMgr.h"
#include "economy/UpgradeMgr.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "ui/HintOrder.h"
#include "ui/MainWindowFixture.h"

namespace uitest {
namespace {

using engine::GameObject;
using engine::Rect;

struct Shape {
  int width, height;
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.width << "x" << s.height; }

// Where an object is drawn, in window pixels.
std::optional<Rect> WindowRect(const GameObject* go) {
  auto* rt = go ? go->GetComponent<engine::RectTransform>() : nullptr;
  engine::Canvas* canvas = rt ? rt->canvas() : nullptr;
  if (!canvas) return std::nullopt;
  return canvas->rootCanvas()->CanvasRectToWindow(rt->WorldRect());
}

bool Overlap(const Rect& a, const Rect& b) {
  const Rect r = Rect::Intersect(a, b);
  return r.width > 0.5f && r.height > 0.5f;
}

class FirstMinutesTest : public HudTest, public ::testing::WithParamInterface<Shape> {
 protected:
  bool FirstRun() const override { return true; }
  static constexpr double kFrame = 1.0 / 30.0;
  static constexpr double kWalkSeconds = 120;

  void SetUp() override {
    engine::Screen::Set(GetParam().width, GetParam().height);
    HudTest::SetUp();
    // The balloon comes early enough to meet the other elements within the walk.
    AdRewardMgr& ads = AdRewardMgr::Instance();
    ads.flyTime = 0;
    ads.flyMaxTime = 20;
    elements = {{"welcome card", Scene("Guide/Canvas/Welcome")},
                {"upgrade hint", Scene("Guide/Canvas/Upgrade")},
                {"bubble over the city", win->stationTip.Get()},
                {"bank finger", win->bankTips.Get()},
                {"city finger", win->finger.Get()},
                {"cash entrance finger", Find("ingame/CashEntrance/btnCash/Finger")},
                {"balloon", win->btnFly.Get()->gameObject()}};
    for (const auto& [name, go] : elements) ASSERT_NE(go, nullptr) << name;
  }
  void TearDown() override {
    engine::Screen::Set(1080, 1920);
    HudTest::TearDown();
  }
  static GameObject* Scene(const char* path) { return engine::Engine::Get().scene().Find(path); }

  // The gold counter: its digits and the coin beside them.
  std::vector<Rect> Counter() const {
    std::vector<Rect> out;
    for (const char* path : {"ingame/top_container/txtCoin", "ingame/top_container/txtCoin/imgCoin"})
      if (auto r = WindowRect(Find(path))) out.push_back(*r);
    return out;
  }
  // Every button a player can press on the main screen now.
  std::vector<std::pair<std::string, Rect>> Buttons() const {
    std::vector<std::pair<std::string, Rect>> out;
    std::vector<engine::Button*> buttons;
    win->gameObject()->GetComponentsInChildren(buttons);
    for (const char* root : {"PPEntrance", "PPTaskEntrance"})
      if (GameObject* go = Scene(root)) go->GetComponentsInChildren(buttons);
    for (engine::Button* b : buttons)
      if (b != win->btnFly.Get() && b->gameObject()->activeInHierarchy())
        if (auto r = WindowRect(b->gameObject())) out.emplace_back(b->gameObject()->name, *r);
    return out;
  }

  // One frame, then the checks; a broken rule is reported once, at the first frame it happens.
  void Frame() {
    Step(1, kFrame);
    clock += kFrame;
    std::vector<std::string> shown;
    const std::vector<Rect> counter = Counter();
    ASSERT_FALSE(counter.empty());
    for (const auto& [name, go] : elements) {
      if (!go->activeInHierarchy()) continue;
      shown.push_back(name);
      seen[name] += 1;
      std::vector<engine::Graphic*> parts;
      go->GetComponentsInChildren(parts);
      for (engine::Graphic* g : parts)
        if (auto r = WindowRect(g->gameObject()))
          for (const Rect& c : counter)
            if (Overlap(*r, c)) Report(name + " (" + g->gameObject()->name + ") covers the gold counter");
      if (name == "balloon") {
        if (auto r = WindowRect(go))
          for (const auto& [button, br] : Buttons())
            if (Overlap(*r, br)) Report("the balloon covers the button " + button);
      } else if (name == "welcome card" || name == "upgrade hint" || name == "bubble over the city") {
        // A card or bubble covers no button; the upgrade hint's finger points at the upgrade cards.
        for (engine::Graphic* g : parts) {
          auto r = WindowRect(g->gameObject());
          if (!r) continue;
          for (const auto& [button, br] : Buttons())
            if (Overlap(*r, br) && !(g->gameObject()->name == "finger" && button.starts_with("btnUpgrade")))
              Report(name + " (" + g->gameObject()->name + ") covers the button " + button);
        }
      }
    }
    if (shown.size() > 1) {
      std::string all;
      for (const auto& n : shown) all += (all.empty() ? "" : ", ") + n;
      Report("two teaching elements at once: " + all);
    }
  }
  void Report(const std::string& what) {
    if (reported.insert(what).second) ADD_FAILURE() << what << " at " << clock << " s";
  }
  void Frames(double seconds) {
    for (double end = clock + seconds; clock < end - 1e-6;) Frame();
  }
  // A tap on the city, one frame down and one up, checked like every other frame.
  void TapCityChecked() {
    engine::EventSystem::Get().Pointer(2, CityX(), CityY());
    Frame();
    engine::EventSystem::Get().Pointer(3, CityX(), CityY());
    Frame();
  }
  // An interstitial web advertisement may follow a purchase: the player waits for its close button
  // and presses it.
  void CloseWebAd() {
    GameObject* content = Scene("VuxaUIRootTwoD/SystemCanvas/WebAd/content");
    if (!content || !content->activeInHierarchy()) return;
    GameObject* close = content->Find("btnClose");
    ASSERT_NE(close, nullptr);
    for (int i = 0; i < 30 * 30 && !close->activeInHierarchy(); ++i) Frame();
    ASSERT_TRUE(close->GetComponent<engine::Button>()->Click());
    Frame();
    EXPECT_FALSE(content->activeInHierarchy());
  }
  // Over the city, clear of every button, at any window shape: the middle of the window.
  float CityX() const { return static_cast<float>(engine::Screen::width) / 2; }
  float CityY() const { return static_cast<float>(engine::Screen::height) / 2; }
  bool Shows(const char* name) const {
    for (const auto& [n, go] : elements)
      if (n == name) return go->activeInHierarchy();
    return false;
  }

  std::vector<std::pair<std::string, GameObject*>> elements;
  std::map<std::string, int> seen;
  std::set<std::string> reported;
  double clock = 0;
};

TEST_P(FirstMinutesTest, LeftAloneOnlyTheWelcomeCardShows) {
  Frames(kWalkSeconds);
  // The balloon came and waits its turn behind the tutorial.
  EXPECT_TRUE(HintOrder::Instance().Wanted(HintKind::Balloon) || AdRewardMgr::Instance().showFly);
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_GT(seen["welcome card"], 0);
}

TEST_P(FirstMinutesTest, PressedThroughEveryElementTakesItsTurn) {
  Frames(2);
  ASSERT_TRUE(Shows("welcome card"));
  TapCityChecked();  // reads the welcome card on
  Frames(1);
  ASSERT_TRUE(Shows("upgrade hint"));
  // The city earns the price of the first upgrade while the player speeds it up.
  UpgradeInfo* up = UpgradeMgr::Instance().GetUpgradeInfo(SceneMgr::Instance().CurSceneID());
  ASSERT_NE(up, nullptr);
  const int priceLevel = up->GetLv(UpgradeType::Price);
  while (clock < 60 && CurrencyMgr::Instance().CurGold() < up->GetCost(UpgradeType::Price)) {
    TapCityChecked();
    Frames(0.5);
  }
  if (CurrencyMgr::Instance().CurGold() < up->GetCost(UpgradeType::Price))
    CurrencyMgr::Instance().AddGold(up->GetCost(UpgradeType::Price));  // a slow start: a gift
  // The first card of the upgrade panel is PRICE, the card the hint points at.
  GameObject* panel = Find("ingame/UpgradePanel");
  engine::Button* priceCard = nullptr;
  for (const auto& child : panel->children())
    if (child->activeSelf() && !priceCard) priceCard = child->GetComponent<engine::Button>();
  ASSERT_NE(priceCard, nullptr);
  ASSERT_TRUE(priceCard->Click());
  Frames(0.5);
  ASSERT_GT(up->GetLv(UpgradeType::Price), priceLevel);
  EXPECT_FALSE(Shows("upgrade hint"));
  EXPECT_TRUE(Shows("bubble over the city"));  // the first-tap hint waited for the tutorial
  EXPECT_EQ(TextAt("StationTip/Text"), "Tap to speed up");
  CloseWebAd();
  TapCityChecked();
  Frames(0.5);
  EXPECT_TRUE(BattleMgr::Instance().Tutorial());
  EXPECT_FALSE(Shows("bubble over the city")) << TextAt("StationTip/Text");

  // A station can be upgraded: its hint over the bus stop; the player finds the station.
  CurrencyMgr::Instance().AddGold(1000000);
  Frames(0.5);
  if (!Shows("bubble over the city")) Send::SendMsg(msg::ShowStationTip{});
  Frames(0.5);
  EXPECT_TRUE(Shows("bubble over the city"));
  Send::SendMsg(msg::NewSceneCanBuy{});  // a city to buy: its finger waits behind the bubble
  Frames(1);
  EXPECT_FALSE(Shows("city finger"));
  StationMgr::Instance().ShowStationTip(false);  // what a tap on the station does
  Frames(0.5);
  EXPECT_TRUE(Shows("bank finger"));
  ASSERT_TRUE(win->btnBank.Get()->Click());
  Frames(0.5);
  Close("BankWindow");
  Frames(0.5);
  EXPECT_TRUE(Shows("city finger"));
  ASSERT_TRUE(win->btnCity.Get()->Click());
  Frames(0.5);
  Close("SceneWindow");
  Frames(0.5);
  EXPECT_TRUE(Shows("cash entrance finger"));
  GameObject* cash = Find("ingame/CashEntrance/btnCash");
  ASSERT_NE(cash, nullptr);
  ASSERT_TRUE(cash->GetComponent<engine::Button>()->Click());
  Frames(0.5);
  Vuxa::WindowMgr::Instance().CloseWindow("CashExchange");

  // The rest of the two minutes: the balloon that waited flies, and nothing else shows with it.
  Frames(kWalkSeconds - clock);
  for (const char* name : {"welcome card", "upgrade hint", "bubble over the city", "bank finger", "city finger",
                           "cash entrance finger", "balloon"})
    EXPECT_GT(seen[name], 0) << name << " never showed";
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, FirstMinutesTest, ::testing::Values(Shape{1080, 1920}, Shape{1280, 720}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace uitest
