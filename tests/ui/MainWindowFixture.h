#pragma once
// The booted game with its main window open, after the simulated SDK has answered its start.
//   HudTest        — the cash-out program switched on (the simulator's normal answer).
//   HudOffTest     — the same game with the cash-out program left off (the SDK bridge's displaySDK).
// Both start as a player past the tutorial and the first-tap hint, so that the hint, finger or
// balloon a test shows is not waiting behind them (FirstRun() gives the very first run instead).
// Helpers tap the city and the buttons the way a player does, through the event system.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "ads/AdRewardMgr.h"
#include "city/GuideMgr.h"
#include "economy/BattleMgr.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "framework/LocalSave.h"
#include "framework/SoundMgr.h"
#include "framework/WindowMgr.h"
#include "sdk/PelkoSDK.h"
#include "support/GameFixture.h"
#include "ui/MainWindow.h"

namespace uitest {

class HudTest : public zrtest::GameTest {
 protected:
  virtual bool CashOut() const { return true; }
  // The player's very first run: the tutorial and the first-tap hint are still to come.
  virtual bool FirstRun() const { return false; }
  // The shipped tutorial's steps (the welcome card and the upgrade hint).
  static constexpr int kTutorialSteps = 2;

  void SetUp() override {
    zrtest::EngineTest::SetUp();
    if (!FirstRun()) {
      LocalSave::SetInt(GuideMgr::CUR_STEP_KEY, kTutorialSteps);
      LocalSave::SetInt(BattleMgr::TUTORIAL_KEY, 1);
    }
    Boot();
  }

  // Starts the game (again, keeping the store) and waits for the main window and the SDK's answer.
  void Boot() {
    ASSERT_TRUE(GameBoot::Start(Options()));
    // Before the first frame, so before the SDK can answer its start.
    if (!CashOut()) Vuxa::PelkoSDK::Instance()->displaySDK = false;
    ASSERT_TRUE(WaitForStartUp());
    RunFor(1.0);
    win = MainWindow::Instance();
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(win->hasOpen);
    // The manager's own x2, PP and balloon offers ask for advertisements, which can pause the game
    // in the middle of a test; a test that wants an offer makes one.
    AdRewardMgr& ads = AdRewardMgr::Instance();
    ads.showTime = ads.showTimePP = ads.flyMaxTime = std::numeric_limits<float>::max();
  }
  void Restart() {
    GameBoot::Shutdown();
    Boot();
  }

  engine::GameObject* Find(std::string_view path) const { return win->gameObject()->Find(path); }
  bool Shown(std::string_view path) const {
    engine::GameObject* go = Find(path);
    return go && go->activeInHierarchy();
  }
  static bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
  template <class C>
  requires std::is_base_of_v<engine::Component, C>
  static bool Shown(const C* c) { return c && c->gameObject()->activeInHierarchy(); }
  std::string TextAt(std::string_view path) const {
    engine::GameObject* go = Find(path);
    auto* t = go ? go->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<no text at " + std::string(path) + ">";
  }
  std::string SpriteAt(std::string_view path) const {
    engine::GameObject* go = Find(path);
    auto* i = go ? go->GetComponent<engine::Image>() : nullptr;
    return i ? i->sprite : "<no image at " + std::string(path) + ">";
  }
  static bool IsOpen(const std::string& window) { return WindowMgr::Instance().IsOpen(window); }
  static void Close(const std::string& window) { WindowMgr::Instance().CloseWindow(window); }

  // A press and release at a window pixel (top-left origin), one frame apart.
  void Tap(float x, float y) {
    engine::EventSystem::Get().Pointer(2, x, y);
    Step();
    engine::EventSystem::Get().Pointer(3, x, y);
    Step();
  }
  // A point over the open city, clear of every button.
  void TapCity() { Tap(kCityX, kCityY); }
  static constexpr float kCityX = 700;
  static constexpr float kCityY = 900;

  static bool Played(const std::string& sound) {
    return SoundMgr::HasInstance() && SoundMgr::Instance()->playRecord.count(sound) > 0;
  }
  static void ForgetSounds() {
    if (SoundMgr::HasInstance()) SoundMgr::Instance()->playRecord.clear();
  }

  MainWindow* win = nullptr;
};

class HudOffTest : public HudTest {
 protected:
  bool CashOut() const override { return false; }
};

}  // namespace uitest
