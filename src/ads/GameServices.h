#pragma once
// The SDK facade, the survey wall and the ad manager as the offline offer and the main window
// reach them (economy/IOfflineGate.h, ui/IMainWindowServices.h). The survey manager comes and goes
// with its scene, so every survey call asks the live PollraMgr, if any. Installed in
// Launch::InitLogic.
#include "economy/IOfflineGate.h"
#include "framework/Singleton.h"
#include "ui/IMainWindowServices.h"

class GameServices : public Singleton<GameServices>, public IOfflineGate, public IMainWindowServices {
 public:
  static constexpr const char* kFingerPath = "btnCash/Finger";

  GameServices() = default;
  ~GameServices() override;
  // Installs this adapter as the offline gate and the main window's services.
  static void InstallAll();

  // IOfflineGate
  void UpdateSDKData(std::function<void()> done) override;
  bool IsPollra() const override;

  // IMainWindowServices
  std::shared_ptr<Vuxa::CheckInInfo> CheckInInfo() override;
  void UpdateUserInfo(std::function<void(std::shared_ptr<Vuxa::UserInfo>)> done) override;
  void TriggerPoint(const std::string& eventName) override;
  bool SurveyIsInit() const override;
  void StartSurvey(const std::string& userIdentifier, SurveyCallbacks callbacks) override;
  void ShowSurvey() override;
  void SetPollra(bool open) override;
  BigNumber GetPopcornReward() const override;
  void CashEntranceShowTips(engine::GameObject* entrance, bool show) override;
  void SetFlyType(engine::GameObject* balloon, FlyType kind) override;
};
