/*
 * Holds the behaviour of the account, shop and task records. UserInfo sends cash changes through
 * PelkoSDK and takes over the balance that comes back. Shop items judge whether they can be
 * exchanged, and tasks compare their requirements with a user and a level. The task overloads
 * without parameters fetch both from PlayerSource and pass them to the overloads that do the work.
 */
#include "sdk/SDKRecords.h"

#include <array>
#include <charconv>

#include "framework/Send.h"
#include "sdk/PelkoSDK.h"
#include "sdk/PlayerSource.h"
#include "sdk/VuxaMessages.h"

namespace Vuxa {

UserInfo::UserInfo(int userId_, std::string accountId_, int adVideoNum_, int rewardAdVideoNum_, int dataVer_,
                   int rewardAmount_, int onlineDayNum_, int usePropNum_, bool isTodayCheckIn_, int chekckInDays_,
                   int ppCoin_, int cashCoin_)
    : onlineDayNum(onlineDayNum_),
      usePropNum(usePropNum_),
      isTodayCheckIn(isTodayCheckIn_),
      chekckInDays(chekckInDays_) {
  userId = userId_;
  accountId = std::move(accountId_);
  adVideoNum = adVideoNum_;
  rewardAdVideoNum = rewardAdVideoNum_;
  dataVer = dataVer_;
  rewardAmount = rewardAmount_;
  ppCoin = ppCoin_;
  cashCoin = cashCoin_;
}

// Without an SDK instance, or with its PP entrance hidden, `fail` runs before this returns and
// nothing is sent. Otherwise the answer decides: null data runs `fail`, anything else runs `cb`.
// Either callback may be empty.
void UserInfo::AddCash(int value, const std::string& eventName, std::function<void()> cb, std::function<void()> fail) {
  if (!PelkoSDK::HasInstance() || !PelkoSDK::Instance()->showPPEntrance()) {
    if (fail) fail();
    return;
  }
  // The answer comes in a later frame; by then a refresh may have replaced this record.
  std::weak_ptr<UserInfo> self = weak_from_this();
  PelkoSDK::Instance()->increaseProperty(
      eventName, "cashCoin", value,
      [self, value, cb = std::move(cb), fail = std::move(fail)](std::shared_ptr<PropertyData> data) {
        if (!data) {
          if (fail) fail();
          return;
        }
        // The answer's total replaces the balance instead of `value` being added to it, so local
        // and reported amounts cannot drift apart. If the record is gone, the message and `cb`
        // still go out.
        if (auto user = self.lock()) user->cashCoin = data->totalValue;
        Vuxa::Send::SendMsg(Vuxa::msg::CashChange{data->totalValue, value});
        if (cb) cb();
      });
}

// Items with the same non-empty mutexId share their remaining exchanges: one with 0 left can still
// be exchanged while another in its group has 2, as the sum is 2. An item without a mutexId counts
// only its own. Reviewing overrules both.
bool BaseShopItem::CanExchange(const std::vector<BaseShopItem>& objs) const {
  if (reviewing) return false;
  if (!mutexId || mutexId->empty()) return restExchangeTimes > 0;
  // `objs` is the item's own group, so the sum takes this item in too.
  int64_t sum = 0;
  for (const auto& o : objs)
    if (o.mutexId && *o.mutexId == *mutexId) sum += o.restExchangeTimes;
  return sum > 0;
}

std::string_view ExchangeStatusText(int status) {
  static constexpr std::array<std::string_view, 6> kTexts = {"Not",    "Redeeming",  "Success",
                                                             "Failed", "Terminated", "Agreed"};
  // Valid statuses are 0 to 5, so 2 gives "Success"; anything outside gives an empty text.
  if (status < 0 || status >= static_cast<int>(kTexts.size())) return {};
  return kTexts[static_cast<size_t>(status)];
}

std::string ShortFloatText(float value) {
  char buf[64];
  // Without a precision, to_chars writes the fewest digits that read back as the same float, and
  // never an exponent: 12.5 gives "12.5" and 30 gives "30".
  auto r = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::fixed);
  if (r.ec != std::errc{}) return "0";
  return std::string(buf, r.ptr);
}

TaskItem::TaskItem(std::string taskId_, int taskSort_, int exchangeStatus_, int rewardAmount_, int targetAmount_,
                   int onlineDayNum_, int gameLevel_, int usePropNum_)
    : gameLevel(gameLevel_), targetAmount(targetAmount_), onlineDayNum(onlineDayNum_), usePropNum(usePropNum_) {
  taskId = std::move(taskId_);
  taskSort = taskSort_;
  exchangeStatus = exchangeStatus_;
  rewardAmount = rewardAmount_;
}

std::vector<ProgEnt> TaskItem::GetProgress(const UserInfo& user, int level) const {
  std::vector<ProgEnt> lines;
  lines.reserve(4);
  lines.emplace_back("Active days", user.onlineDayNum, onlineDayNum);
  lines.emplace_back("Level", level, gameLevel);
  lines.emplace_back("Number of using item", user.usePropNum, usePropNum);
  // Amounts are shown divided by 100: 1250 of 3000 reads "12.5/30". Whether the line is met is
  // decided on the undivided values, so float rounding cannot affect it.
  std::string amount = ShortFloatText(static_cast<float>(user.rewardAmount) / 100.0f) + "/" +
                       ShortFloatText(static_cast<float>(rewardAmount) / 100.0f);
  lines.emplace_back("Paypal card collection amount", std::move(amount), user.rewardAmount >= rewardAmount);
  return lines;
}

// Meeting a requirement exactly is enough. Status 0, "Not" in ExchangeStatusText, is required too,
// so a task already redeeming or finished is refused however far the user has come.
bool TaskItem::CanRedeem(const UserInfo& user, int level) const {
  return user.onlineDayNum >= onlineDayNum && level >= gameLevel && user.usePropNum >= usePropNum &&
         user.rewardAmount >= rewardAmount && exchangeStatus == 0;
}

std::vector<ProgEnt> TaskItem::GetProgress() const {
  auto user = PlayerSource::CurrentUser();
  if (!user) {
    engine::log::Error("task progress needs the SDK account record, which has not arrived");
    // A default record stands in, so the caller still gets its four lines.
    return GetProgress(UserInfo{}, PlayerSource::CurrentLevel());
  }
  return GetProgress(*user, PlayerSource::CurrentLevel());
}

bool TaskItem::CanRedeem() const {
  auto user = PlayerSource::CurrentUser();
  if (!user) {
    engine::log::Error("task redeem check needs the SDK account record, which has not arrived");
    // No default record stands in here, unlike in GetProgress: a task with very low requirements
    // could otherwise pass before the account is known.
    return false;
  }
  return CanRedeem(*user, PlayerSource::CurrentLevel());
}

}  // namespace Vuxa
