#pragma once
// What the main window reaches beyond the game's core: the SDK facade's check-in and account
// records and analytics points, the survey wall, the ad manager's money-balloon gold, the cash
// entrance's pointing hint and the balloon's kind. Implemented in ads/ (GameServices); reached as
// MainWindowServices::Get().
#include <functional>
#include <memory>
#include <string>

#include "framework/BigNumber.h"
#include "framework/Installed.h"

namespace engine {
class GameObject;
}
namespace Vuxa {
class UserInfo;
struct CheckInInfo;
}  // namespace Vuxa
enum class FlyType : int;

class IMainWindowServices {
 public:
  static constexpr const char* kInterfaceName = "IMainWindowServices";
  // The survey wall's events as the main window answers them.
  struct SurveyCallbacks {
    std::function<void()> ready;
    std::function<void()> opened;
    std::function<void(int amount, const std::string& currencyName)> reward;
  };

  virtual ~IMainWindowServices() = default;

  // The SDK's cached check-in record, or none.
  virtual std::shared_ptr<Vuxa::CheckInInfo> CheckInInfo() = 0;
  // Refreshes the SDK account record; `done` receives the new record (or none).
  virtual void UpdateUserInfo(std::function<void(std::shared_ptr<Vuxa::UserInfo>)> done) = 0;
  // An analytics point.
  virtual void TriggerPoint(const std::string& eventName) = 0;

  // The survey wall: whether a survey is available, starting it for the player, showing it, and
  // marking it open (it keeps the offline window from opening over it).
  virtual bool SurveyIsInit() const = 0;
  virtual void StartSurvey(const std::string& userIdentifier, SurveyCallbacks callbacks) = 0;
  virtual void ShowSurvey() = 0;
  virtual void SetPollra(bool open) = 0;

  // The gold of a money balloon.
  virtual BigNumber GetPopcornReward() const = 0;
  // Shows or hides the cash entrance's pointing hint.
  virtual void CashEntranceShowTips(engine::GameObject* entrance, bool show) = 0;
  // Hands the balloon kind to the balloon component on the balloon button.
  virtual void SetFlyType(engine::GameObject* balloon, FlyType kind) = 0;
};

using MainWindowServices = Installed<IMainWindowServices>;
template <>
IMainWindowServices& Installed<IMainWindowServices>::Unset();
