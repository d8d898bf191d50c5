#pragma once
// Test doubles of the interfaces the game installs at start-up (economy/IAdRewards.h,
// economy/IOfflineGate.h, ui/IMainWindowServices.h), for tests that run without the full game.
// Install() after the fixture's SetUp (a fresh process state uninstalls everything); a double
// uninstalls itself when it goes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/IAdRewards.h"
#include "economy/IOfflineGate.h"
#include "ui/IMainWindowServices.h"

namespace zrtest {

// The ad manager: records what it was asked for and answers the multipliers it is given.
struct FakeAdRewards final : IAdRewards {
  std::vector<std::string> triggers;
  std::vector<std::string> extraParams;
  float expMultiple = 1.0f;
  float goldRewardMul = 1.0f;
  int doubleGold = 1;
  int speedMultiple = 1;
  std::function<void()> onUpdate;

  ~FakeAdRewards() override { AdRewards::Uninstall(*this); }
  void Install() { AdRewards::Install(*this); }

  void TriggerExci(const std::string& point) override { triggers.push_back(point); }
  void AddExtraParam(const std::string& key, bool) override { extraParams.push_back(key); }
  int ExpMultiple() const override { return static_cast<int>(expMultiple); }
  float GoldMultiple() const override { return goldRewardMul * static_cast<float>(doubleGold); }
  int SpeedMultiple() const override { return speedMultiple; }
  void Update() override {
    if (onUpdate) onUpdate();
  }
};

// The SDK refresh and the survey wall as the offline offer sees them. A behaviour a test does not
// set goes to `real` (the game's own gate, in a full game), else the refresh completes at once and
// the wall counts as closed. The real gate is installed again when the double goes.
struct FakeOfflineGate final : IOfflineGate {
  explicit FakeOfflineGate(IOfflineGate* real = nullptr) : real_(real) {}
  ~FakeOfflineGate() override {
    if (!OfflineGate::IsCurrent(*this)) return;
    OfflineGate::Uninstall(*this);
    if (real_) OfflineGate::Install(*real_);
  }
  void Install() { OfflineGate::Install(*this); }

  std::function<void(std::function<void()>)> updateSDKData;
  std::function<bool()> isPollra;

  void UpdateSDKData(std::function<void()> done) override {
    if (updateSDKData)
      updateSDKData(std::move(done));
    else if (real_)
      real_->UpdateSDKData(std::move(done));
    else if (done)
      done();
  }
  bool IsPollra() const override {
    if (isPollra) return isPollra();
    return real_ && real_->IsPollra();
  }

 private:
  IOfflineGate* real_;
};

// The main window's services. A behaviour a test sets answers; any other goes to `real` (the
// game's own services, when the test runs the full game) or answers as if absent. The real
// services are installed again when the double goes.
struct FakeMainWindowServices final : IMainWindowServices {
  explicit FakeMainWindowServices(IMainWindowServices* real = nullptr) : real_(real) {}
  ~FakeMainWindowServices() override {
    if (!MainWindowServices::IsCurrent(*this)) return;
    MainWindowServices::Uninstall(*this);
    if (real_) MainWindowServices::Install(*real_);
  }
  void Install() { MainWindowServices::Install(*this); }

  std::function<std::shared_ptr<Vuxa::CheckInInfo>()> checkInInfo;
  std::function<void(std::function<void(std::shared_ptr<Vuxa::UserInfo>)>)> updateUserInfo;
  std::function<void(const std::string&)> triggerPoint;
  std::function<bool()> surveyIsInit;
  std::function<void(const std::string&, SurveyCallbacks)> startSurvey;
  std::function<void()> showSurvey;
  std::function<void(bool)> setPollra;
  std::function<void(engine::GameObject*, bool)> cashEntranceShowTips;
  std::function<void(engine::GameObject*, FlyType)> setFlyType;

  std::shared_ptr<Vuxa::CheckInInfo> CheckInInfo() override {
    if (checkInInfo) return checkInInfo();
    return real_ ? real_->CheckInInfo() : nullptr;
  }
  void UpdateUserInfo(std::function<void(std::shared_ptr<Vuxa::UserInfo>)> done) override {
    if (updateUserInfo)
      updateUserInfo(std::move(done));
    else if (real_)
      real_->UpdateUserInfo(std::move(done));
  }
  void TriggerPoint(const std::string& eventName) override {
    if (triggerPoint)
      triggerPoint(eventName);
    else if (real_)
      real_->TriggerPoint(eventName);
  }
  bool SurveyIsInit() const override {
    if (surveyIsInit) return surveyIsInit();
    return real_ && real_->SurveyIsInit();
  }
  void StartSurvey(const std::string& userIdentifier, SurveyCallbacks callbacks) override {
    if (startSurvey)
      startSurvey(userIdentifier, std::move(callbacks));
    else if (real_)
      real_->StartSurvey(userIdentifier, std::move(callbacks));
  }
  void ShowSurvey() override {
    if (showSurvey)
      showSurvey();
    else if (real_)
      real_->ShowSurvey();
  }
  void SetPollra(bool open) override {
    if (setPollra)
      setPollra(open);
    else if (real_)
      real_->SetPollra(open);
  }
  BigNumber GetPopcornReward() const override { return real_ ? real_->GetPopcornReward() : BigNumber(); }
  void CashEntranceShowTips(engine::GameObject* entrance, bool show) override {
    if (cashEntranceShowTips)
      cashEntranceShowTips(entrance, show);
    else if (real_)
      real_->CashEntranceShowTips(entrance, show);
  }
  void SetFlyType(engine::GameObject* balloon, FlyType kind) override {
    if (setFlyType)
      setFlyType(balloon, kind);
    else if (real_)
      real_->SetFlyType(balloon, kind);
  }

 private:
  IMainWindowServices* real_;
};

}  // namespace zrtest
