#pragma once
// The game's facade over the SDK. It keeps the last known copy of what the SDK owns (the account
// record, the exchange shop, the check-in calendar, the online parameters and the PayPal-card
// tasks), refreshes them on request, forwards analytics events and runs the advertisement flow:
// the game reports an occasion ("trigger") and the SDK decides whether an advertisement follows,
// of which kind, and what it rewards.
//
// Everything goes through PelkoSDK::Instance(); every answer arrives on the main thread in a later
// frame. A refresh replaces its cache with what came, none included, then calls back; a call that
// is never answered never calls back. Nothing here is saved.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "framework/Singleton.h"
#include "sdk/ParamTable.h"
#include "sdk/PelkoSDK.h"
#include "sdk/SDKRecords.h"
#include "sdk/SDKSimulator.h"

namespace Vuxa {

// The ad callback learns the outcome of an ordinary advertisement; the excitation callback gets
// reward offers (and, when delayed, ordinary advertisements to show later). None: no record.
using TriggerAndShowAdCallback = std::function<void(std::shared_ptr<ShowAdCbData>)>;
using TriggerAndShowExciCallback = std::function<void(std::shared_ptr<ShowAdCbData>)>;
using SimulateAUserFunc = SDKSimulator::SimulateAUserFunc;
using SimulateATaskFunc = SDKSimulator::SimulateATaskFunc;

namespace gamesdk_detail {

using UserDone = std::function<void(std::shared_ptr<UserInfo>)>;
using OnlineDone = std::function<void(std::shared_ptr<void>)>;
using TasksDone = std::function<void(std::vector<std::shared_ptr<BaseTaskItem>>)>;

struct State : Vuxa::Singleton<State> {
  std::type_index userType = typeid(void);
  std::type_index taskItemType = typeid(void);
  std::type_index onlineParamsType = typeid(void);
  // Requests typed by the registered record types.
  std::function<void(UserDone)> requestUser;
  std::function<void(OnlineDone)> requestOnlineParams;
  std::function<void(TasksDone)> requestTasks;

  std::shared_ptr<UserInfo> user;
  std::shared_ptr<void> onlineParams;  // of onlineParamsType
  std::shared_ptr<std::vector<BaseShopGroup>> shopData;
  std::shared_ptr<CheckInInfo> checkInInfo;
  std::vector<std::shared_ptr<BaseTaskItem>> taskList;
  int interCnt = 0;
  bool initSucc = false;
};

}  // namespace gamesdk_detail

class GameSDK {
 public:
  // Parts of UpdateSDKData: the four caches and the task list.
  static constexpr int kSDKDataParts = 5;

  // Registers the record types the answers are read as (an account type derived from UserInfo, a
  // task type derived from BaseTaskItem, an online-parameter record) and hands the factories to
  // the simulator; an absent factory makes empty records of the registered type. Sends nothing.
  template <class TUser, class TTask, class TOnline>
  static void init(SimulateAUserFunc userFunc = {}, SimulateATaskFunc taskFunc = {});

  static bool initSucc() { return S().initSucc; }
  static std::type_index userType() { return S().userType; }
  static std::type_index taskItemType() { return S().taskItemType; }
  static std::type_index onlineParamsType() { return S().onlineParamsType; }

  // ---- Caches (none before the first answer and after a failed one) ----
  static std::shared_ptr<UserInfo> user() { return S().user; }
  // The online parameters when they are of type T (void: whatever was registered).
  template <class T = void>
  static std::shared_ptr<T> onlineParams();
  static std::shared_ptr<std::vector<BaseShopGroup>> shopData() { return S().shopData; }
  // Its checkInList sorted by `sort` ascending.
  static std::shared_ptr<CheckInInfo> checkInInfo() { return S().checkInInfo; }
  // The PayPal-card tasks, in the order the SDK sent them; empty before an answer and after a
  // failed one, and with the native plug-in, which answers the task request with the shop.
  // A task without a taskId is dropped with a warning.
  static const std::vector<std::shared_ptr<BaseTaskItem>>& taskList() { return S().taskList; }
  // Interstitials answered with code 0 since the game started.
  static int interCnt() { return S().interCnt; }

  // ---- Refreshes ----
  static void UpdateUserInfo(std::function<void(std::shared_ptr<UserInfo>)> cb = {});
  template <class T = void>
  static void GetOnlineParams(std::function<void(std::shared_ptr<T>)> cb = {});
  static void UpdateShopData(std::function<void()> cb = {});
  static void UpdateCheckInInfo(std::function<void()> cb = {});
  static void UpdateTaskList(std::function<void()> cb = {});
  // Refreshes the account record, shop, check-in calendar, online parameters and task list in
  // this order; `cb` runs once, after the last of the five answers, whatever they held.
  static void UpdateSDKData(std::function<void()> cb = {});

  static bool CanRedeem(const BaseTaskItem& task) { return task.CanRedeem(); }

  // ---- Events and advertisements ----
  // An analytics event; no answer.
  static void TriggerPoint(const std::string& eventName, const ParamTable* param = nullptr);
  static void TriggerPoint(const std::string& eventName, const ParamTable& param) { TriggerPoint(eventName, &param); }
  // `data` is a JSON object text (the game's state).
  static void TriggerAd(const std::string& eventName, const std::string& data, TriggerAndShowAdCallback adCb);
  static void TriggerExci(const std::string& eventName, const std::string& data, TriggerAndShowExciCallback exciCb);
  // `isDelay`: an ordinary advertisement is not shown but handed to `exciCb` to show later.
  // An answer 201 (already rewarded) goes to the ad callback alone; a trigger without one hands
  // `exciCb` none instead, so that its caller is never left waiting.
  static void TriggerReward(const std::string& eventName, const std::string& data, TriggerAndShowExciCallback exciCb,
                            bool isDelay);
  static void Trigger(const std::string& eventName, const std::string& data, TriggerAndShowAdCallback adCb = {},
                      TriggerAndShowExciCallback exciCb = {});

 private:
  static gamesdk_detail::State& S() { return gamesdk_detail::State::Instance(); }
  static void RefreshOnlineParams(std::function<void()> done);
  static void _trigger(const std::string& eventName, const std::string& data, TriggerAndShowAdCallback adCb,
                       TriggerAndShowExciCallback exciCb, bool isDelay);
  static void OnTriggerAnswer(const std::string& eventName, const std::shared_ptr<TriggerReturn>& answer,
                              const TriggerAndShowAdCallback& adCb, const TriggerAndShowExciCallback& exciCb,
                              bool isDelay);
  static bool WebSubstitutes(const ShowAdCbData& record);
  static void InstallPlayerSource();
};

template <class TUser, class TTask, class TOnline>
void GameSDK::init(SimulateAUserFunc userFunc, SimulateATaskFunc taskFunc) {
  static_assert(std::is_base_of_v<UserInfo, TUser>, "the account record must be a UserInfo");
  static_assert(std::is_base_of_v<BaseTaskItem, TTask>, "the task record must be a BaseTaskItem");
  static_assert(JsonRecord<TOnline>, "the online parameters must be a JSON record");
  auto& s = S();
  s.userType = typeid(TUser);
  s.taskItemType = typeid(TTask);
  s.onlineParamsType = typeid(TOnline);
  s.requestUser = [](gamesdk_detail::UserDone done) {
    PelkoSDK::Instance()->getUserInfo<TUser>(
        [done = std::move(done)](std::shared_ptr<TUser> u) { done(std::move(u)); });
  };
  s.requestOnlineParams = [](gamesdk_detail::OnlineDone done) {
    PelkoSDK::Instance()->getOnlineParams<TOnline>(
        [done = std::move(done)](std::shared_ptr<TOnline> p) { done(std::move(p)); });
  };
  s.requestTasks = [](gamesdk_detail::TasksDone done) {
    PelkoSDK::Instance()->getTaskList<TTask>([done = std::move(done)](std::vector<std::shared_ptr<TTask>> list) {
      done(std::vector<std::shared_ptr<BaseTaskItem>>(list.begin(), list.end()));
    });
  };
  if (!userFunc) userFunc = [] { return std::make_shared<TUser>(); };
  if (!taskFunc) taskFunc = [] { return std::make_shared<TTask>(); };
  SDKSimulator::SetUserFunc(std::move(userFunc));
  SDKSimulator::SetTaskFunc(std::move(taskFunc));
  InstallPlayerSource();
  s.initSucc = true;
}

template <class T>
std::shared_ptr<T> GameSDK::onlineParams() {
  auto& s = S();
  if constexpr (std::is_void_v<T>) {
    return s.onlineParams;
  } else {
    if (!s.onlineParams || s.onlineParamsType != std::type_index(typeid(T))) return nullptr;
    return std::static_pointer_cast<T>(s.onlineParams);
  }
}

template <class T>
void GameSDK::GetOnlineParams(std::function<void(std::shared_ptr<T>)> cb) {
  RefreshOnlineParams([cb = std::move(cb)] {
    if (cb) cb(onlineParams<T>());
  });
}

}  // namespace Vuxa
