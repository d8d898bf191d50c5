#include "ui/IMainWindowServices.h"

namespace {

// As if the survey wall, the SDK records, the cash entrance and the ad manager were absent.
struct NoMainWindowServices final : IMainWindowServices {
  std::shared_ptr<Vuxa::CheckInInfo> CheckInInfo() override { return nullptr; }
  void UpdateUserInfo(std::function<void(std::shared_ptr<Vuxa::UserInfo>)>) override {}
  void TriggerPoint(const std::string&) override {}
  bool SurveyIsInit() const override { return false; }
  void StartSurvey(const std::string&, SurveyCallbacks) override {}
  void ShowSurvey() override {}
  void SetPollra(bool) override {}
  BigNumber GetPopcornReward() const override { return BigNumber(); }
  void CashEntranceShowTips(engine::GameObject*, bool) override {}
  void SetFlyType(engine::GameObject*, FlyType) override {}
};

}  // namespace

template <>
IMainWindowServices& Installed<IMainWindowServices>::Unset() {
  static NoMainWindowServices none;
  return none;
}
