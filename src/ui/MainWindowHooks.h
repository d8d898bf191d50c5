#pragma once
// What the main window reaches beyond the game's core: the SDK facade's caches (check-in record,
// account record) and analytics points, the survey wall, the ad manager's balloon gold, the cash
// entrance's pointing hint and the balloon component. Their owners fill these in when they start;
// until then the window behaves as if the survey wall, the check-in record and the cash entrance
// were absent, analytics go straight to the SDK bridge and a money balloon pays the current city's
// cheapest train upgrade.
#include <functional>
#include <memory>
#include <string>

#include "framework/BigNumber.h"
#include "framework/Singleton.h"

namespace engine {
class GameObject;
}
namespace Vuxa {
class UserInfo;
struct CheckInInfo;
}  // namespace Vuxa

class MainWindowHooks : public Singleton<MainWindowHooks> {
 public:
  // The survey wall's events as the main window answers them.
  struct SurveyCallbacks {
    std::function<void()> ready;
    std::function<void()> opened;
    std::function<void(int amount, const std::string& currencyName)> reward;
  };

  std::function<std::shared_ptr<Vuxa::CheckInInfo>()> checkInInfo;
  // Refreshes the SDK account record; the callback receives the new record (or none).
  std::function<void(std::function<void(std::shared_ptr<Vuxa::UserInfo>)>)> updateUserInfo;
  std::function<void(const std::string&)> triggerPoint;
  std::function<bool()> surveyIsInit;
  std::function<void(const std::string& userIdentifier, SurveyCallbacks)> startSurvey;
  std::function<void()> showSurvey;
  // Marks the survey wall as open (it keeps the offline window from opening over it).
  std::function<void(bool)> setPollra;
  std::function<BigNumber()> popcornReward;
  std::function<void(engine::GameObject* entrance, bool show)> cashEntranceShowTips;
  // Hands the balloon kind to the balloon component on the balloon button.
  std::function<void(engine::GameObject* balloon, int flyType)> setFlyType;

  static std::shared_ptr<Vuxa::CheckInInfo> CheckInInfo();
  static void UpdateUserInfo(std::function<void(std::shared_ptr<Vuxa::UserInfo>)> cb);
  static void TriggerPoint(const std::string& eventName);
  static bool SurveyIsInit();
  static void StartSurvey(const std::string& userIdentifier, SurveyCallbacks callbacks);
  static void ShowSurvey();
  static void SetPollra(bool open);
  static BigNumber GetPopcornReward();
  static void CashEntranceShowTips(engine::GameObject* entrance, bool show);
  static void SetFlyType(engine::GameObject* balloon, int flyType);
};
