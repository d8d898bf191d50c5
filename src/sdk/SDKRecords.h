#pragma once
// The records that travel between the game and the SDK plug-in, with the game's own rules on
// them. JSON member names equal the field names (see SDKJson.h). Money: "cents" fields hold a
// hundred times the dollar amount, "cash" fields the cash balance's own unit.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/SDKJson.h"

namespace Vuxa {

// ---- Generic shapes of the channel ----

struct BaseResult {
  int code = 0;
  BaseResult() = default;
  explicit BaseResult(int c) : code(c) {}
  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("code", s.code);
  }
};

template <class T>
struct BaseReturn {
  int code = 0;
  std::optional<T> data;
  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("code", s.code);
    v("data", s.data);
  }
};

// The answer envelope: `data` is the answer's own JSON text, carried as a JSON string.
struct AsyncMessageReturn {
  std::string id;
  std::string data;
  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("id", s.id);
    v("data", s.data);
  }
};

// ---- Account ----

struct BaseUser {
  int userId = 0;
  std::string accountId;
  int adVideoNum = 0;
  int rewardAdVideoNum = 0;
  int dataVer = 0;
  int rewardAmount = 0;  // cents collected towards the PayPal card
  int ppCoin = 0;        // cents: the PayPal-card balance
  int cashCoin = 0;      // cash: the cash balance

  virtual ~BaseUser() = default;
  virtual OrderedJson ToJson() const { return WriteValue(*this); }

  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("userId", s.userId);
    v("accountId", s.accountId);
    v("adVideoNum", s.adVideoNum);
    v("rewardAdVideoNum", s.rewardAdVideoNum);
    v("dataVer", s.dataVer);
    v("rewardAmount", s.rewardAmount);
    v("ppCoin", s.ppCoin);
    v("cashCoin", s.cashCoin);
  }
};

class UserInfo : public BaseUser, public std::enable_shared_from_this<UserInfo> {
 public:
  int onlineDayNum = 0;
  int usePropNum = 0;
  bool isTodayCheckIn = false;
  int chekckInDays = 0;

  UserInfo() = default;
  UserInfo(int userId_, std::string accountId_, int adVideoNum_, int rewardAdVideoNum_, int dataVer_, int rewardAmount_,
           int onlineDayNum_, int usePropNum_, bool isTodayCheckIn_, int chekckInDays_, int ppCoin_, int cashCoin_);

  OrderedJson ToJson() const override { return WriteValue(*this); }

  // Adds cash through the SDK while the cash-out program is on: on an answer with a record the
  // balance becomes the answer's total, `CashChange` (new balance, `value`) goes out on the SDK
  // bus and `cb` runs. Otherwise nothing changes and `fail`, when given, runs instead (at once
  // when the program is off). When a refresh replaced this record before the answer came (the
  // record is no longer shared), the message and `cb` still go out.
  void AddCash(int value, const std::string& eventName, std::function<void()> cb = {}, std::function<void()> fail = {});

  template <class S, class V>
  static void Fields(S& s, V&& v) {
    BaseUser::Fields(s, v);
    v("onlineDayNum", s.onlineDayNum);
    v("usePropNum", s.usePropNum);
    v("isTodayCheckIn", s.isTodayCheckIn);
    v("chekckInDays", s.chekckInDays);
  }
};

// ---- Shop ----

struct Item {
  std::string key;
  int value = 0;
  int sort = 0;
  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("key", s.key);
    v("value", s.value);
    v("sort", s.sort);
  }
};

// A requirement: `key` names it, `value` is its target.
struct ConditionItem : Item {};

struct CashReward {
  std::string cashType;  // "AMAZON", "GOOGLE", "PAYPAL", "STEAM" or "STARBUCKS"
  int cashAmount = 0;    // cents: the card's face value
  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("cashType", s.cashType);
    v("cashAmount", s.cashAmount);
  }
};

struct BaseShopItem {
  std::string taskId;
  std::optional<std::string> mutexId;  // items of one group with the same id share their exchanges
  int restExchangeTimes = 0;
  int sort = 0;
  std::vector<ConditionItem> conditions;
  std::vector<Item> consumes;  // the first entry's value is the cost in cash
  std::vector<Item> rewards;
  CashReward cashReward;
  bool reviewing = false;

  // Whether exchanges are left; `objs` is the item's own group list. An empty `mutexId` counts
  // as none.
  bool CanExchange(const std::vector<BaseShopItem>& objs) const;

  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("taskId", s.taskId);
    v("mutexId", s.mutexId);
    v("restExchangeTimes", s.restExchangeTimes);
    v("sort", s.sort);
    v("conditions", s.conditions);
    v("consumes", s.consumes);
    v("rewards", s.rewards);
    v("cashReward", s.cashReward);
    v("reviewing", s.reviewing);
  }
};

struct BaseShopGroup {
  std::string taskType;  // the group's key ("newUser", "googleShop", ...)
  int sort = 0;
  std::vector<BaseShopItem> taskList;
  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("taskType", s.taskType);
    v("sort", s.sort);
    v("taskList", s.taskList);
  }
};

// ---- Progress lines and tasks ----

struct ProgEnt {
  std::string desc;
  int prog = -1;  // -1 on a text line
  int target = -1;
  std::string descTarget;
  bool completed = true;

  ProgEnt() = default;
  ProgEnt(std::string desc_, int prog_, int target_) : desc(std::move(desc_)), prog(prog_), target(target_) {}
  ProgEnt(std::string desc_, std::string descTarget_, bool completed_)
      : desc(std::move(desc_)), descTarget(std::move(descTarget_)), completed(completed_) {}
  bool operator==(const ProgEnt&) const = default;
};

enum class ExchangeStatus : int { NONE = 0, EXCHANGING = 1, COMPLETED = 2, FAILED = 3, TERMINATED = 4, AUTHED = 5 };
// "Not", "Redeeming", "Success", "Failed", "Terminated", "Agreed"; any other value: empty.
std::string_view ExchangeStatusText(int status);

class BaseTaskItem {
 public:
  std::string taskId;
  int taskSort = 0;
  int exchangeStatus = 0;  // an ExchangeStatus value
  int rewardAmount = 0;    // cents: the PayPal card the task pays out

  virtual ~BaseTaskItem() = default;
  virtual std::vector<ProgEnt> GetProgress() const = 0;
  virtual bool CanRedeem() const = 0;
  virtual OrderedJson ToJson() const = 0;

  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("taskId", s.taskId);
    v("taskSort", s.taskSort);
    v("exchangeStatus", s.exchangeStatus);
    v("rewardAmount", s.rewardAmount);
  }
};

class TaskItem : public BaseTaskItem {
 public:
  int gameLevel = 0;
  int targetAmount = 0;
  int onlineDayNum = 0;
  int usePropNum = 0;

  TaskItem() = default;
  TaskItem(std::string taskId_, int taskSort_, int exchangeStatus_, int rewardAmount_, int targetAmount_,
           int onlineDayNum_, int gameLevel_, int usePropNum_);

  // Against the account record and the level of PlayerSource.
  std::vector<ProgEnt> GetProgress() const override;
  bool CanRedeem() const override;
  OrderedJson ToJson() const override { return WriteValue(*this); }

  // The same rules against a given player.
  std::vector<ProgEnt> GetProgress(const UserInfo& user, int level) const;
  bool CanRedeem(const UserInfo& user, int level) const;

  template <class S, class V>
  static void Fields(S& s, V&& v) {
    BaseTaskItem::Fields(s, v);
    v("gameLevel", s.gameLevel);
    v("targetAmount", s.targetAmount);
    v("onlineDayNum", s.onlineDayNum);
    v("usePropNum", s.usePropNum);
  }
};

// ---- Exchange history ----

struct ExchangeItem {
  int exchangeAmount = 0;    // cents: the PayPal-card amount
  int cashAmount = 0;        // cents: the gift-card amount
  int exchangeStatus = 0;    // an ExchangeStatus value
  int64_t exchangeTime = 0;  // milliseconds since 1970-01-01 UTC
  std::optional<std::string> userTips;

  ExchangeItem() = default;
  ExchangeItem(int exchangeAmount_, int exchangeStatus_, int64_t exchangeTime_)
      : exchangeAmount(exchangeAmount_), exchangeStatus(exchangeStatus_), exchangeTime(exchangeTime_) {}

  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("exchangeAmount", s.exchangeAmount);
    v("cashAmount", s.cashAmount);
    v("exchangeStatus", s.exchangeStatus);
    v("exchangeTime", s.exchangeTime);
    v("userTips", s.userTips);
  }
};

struct ExchangeListReturn {
  int code = 0;
  std::optional<std::vector<ExchangeItem>> data;
  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("code", s.code);
    v("data", s.data);
  }
};

struct ExchangeReturn : BaseResult {};
struct CaptchaReturn : BaseResult {};

// ---- Check-in ----

struct CheckInItem {
  std::string id;  // sent back by the check-in request
  int sort = 0;
  std::string rewardName;
  int rewardAmount = 0;
  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("id", s.id);
    v("sort", s.sort);
    v("rewardName", s.rewardName);
    v("rewardAmount", s.rewardAmount);
  }
};

struct CheckInInfo {
  std::vector<CheckInItem> checkInList;
  bool todayHasCheckIn = false;
  int checkInDays = 0;
  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("checkInList", s.checkInList);
    v("todayHasCheckIn", s.todayHasCheckIn);
    v("checkInDays", s.checkInDays);
  }
};

struct CheckInResult {
  std::string rewardName;
  int rewardAmount = 0;
  int total = 0;
  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("rewardName", s.rewardName);
    v("rewardAmount", s.rewardAmount);
    v("total", s.total);
  }
};

// ---- Properties ----

struct PropertyData {
  std::string type;
  std::string confirmID;
  int propertyValue = 0;
  int extra = 0;
  int totalValue = 0;  // the property's total after the increase
  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("type", s.type);
    v("confirmID", s.confirmID);
    v("propertyValue", s.propertyValue);
    v("extra", s.extra);
    v("totalValue", s.totalValue);
  }
};

// ---- Advertisements ----

struct TriggerData {
  std::string id;    // the advertisement to show
  std::string type;  // "normalAds" or "excitationAds"
  std::string kind;  // "interstitial", "rewardVideo" or "empty"
  int price = 0;     // the offered reward (cash for "cashCoin", cents for "ppCoin")
  std::string eventName;
  std::string rewardName;  // "cashCoin" or "ppCoin"
  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("id", s.id);
    v("type", s.type);
    v("kind", s.kind);
    v("price", s.price);
    v("eventName", s.eventName);
    v("rewardName", s.rewardName);
  }
};

struct TriggerReturn {
  int code = 0;
  std::shared_ptr<TriggerData> data;
  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("code", s.code);
    v("data", s.data);
  }
};

struct ShowAdData {
  std::string eventName;
  std::string type;
  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("eventName", s.eventName);
    v("type", s.type);
  }
};

struct ShowAdReturn {
  int code = 0;
  std::shared_ptr<ShowAdData> data;
  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("code", s.code);
    v("data", s.data);
  }
};

enum class CallStatus : int { TRIGGER = 0, SHOWAD = 1 };

// What trigger callbacks receive; built by the facade, never read from JSON.
struct ShowAdCbData {
  int code = 0;
  CallStatus status = CallStatus::TRIGGER;
  std::string id;
  std::string type;
  std::string kind;
  int price = 0;
  std::string eventName;
  std::string rewardName;
};

// The shortest plain decimal form of a single-precision number ("12.5", "50", "1000123.5").
std::string ShortFloatText(float value);

}  // namespace Vuxa
