/*
 * Simulates paying out the cash and PayPal-card balances as gift cards and PayPal cards, with the
 * history kept as JSON in the local store. Exchange checks the request, takes the cost at once and
 * stores an entry whose fate is already drawn but not yet shown. Nothing here runs on a timer: the
 * next call that goes through LoadSettled closes the entries that are old enough and refunds the
 * failed ones. The settle time, failure share and captcha flag live in memory and start afresh
 * with the process.
 */
#include "sdk/SimuExchange.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "framework/LocalSave.h"
#include "sdk/SDKJson.h"
#include "sdk/SDKRecords.h"
#include "sdk/SimuShop.h"

namespace Vuxa::SimuExchange {
namespace {

constexpr int kRefused = 402;
constexpr int kBadAddress = 403;
constexpr int kBadCode = 404;

// Saved as a plain number in each history entry, so renumbering would change the outcome of
// exchanges already stored.
enum class Fate : int { Success = 0, Failed = 1, FailedWithTips = 2 };

struct Entry {
  std::string taskId;
  int exchangeAmount = 0;   // cents of a PayPal card
  int cashAmount = 0;       // cents of a gift card
  bool paidInCash = false;  // else in PayPal-card cents
  int cost = 0;
  int64_t time = 0;
  int fate = 0;
  bool settled = false;
  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("taskId", s.taskId);
    v("exchangeAmount", s.exchangeAmount);
    v("cashAmount", s.cashAmount);
    v("paidInCash", s.paidInCash);
    v("cost", s.cost);
    v("time", s.time);
    v("fate", s.fate);
    v("settled", s.settled);
  }
};

struct FixedTask {
  const char* taskId;
  int taskSort;
  int rewardAmount;
  int gameLevel;
  int onlineDayNum;
  int usePropNum;
};

constexpr std::array<FixedTask, 3> kTasks = {{
    {"vuxa-simu-pp-1", 1, 50, 3, 1, 2},
    {"vuxa-simu-pp-2", 2, 100, 10, 2, 5},
    {"vuxa-simu-pp-3", 3, 200, 20, 4, 12},
}};

int64_t& Settle() {
  static int64_t ms = kSettleMs;
  return ms;
}

int& FailShare() {
  static int percent = kFailPercent;
  return percent;
}

// Whether a verification code is out; kept in memory only, and neither the address it went to nor
// the code itself is kept.
bool& CaptchaSent() {
  static bool sent = false;
  return sent;
}

// The simulated mail cannot be read, so any code of four to eight digits passes once one was sent.
bool CaptchaPasses(std::string_view captcha) {
  return CaptchaSent() && captcha.size() >= 4 && captcha.size() <= 8 &&
         std::all_of(captcha.begin(), captcha.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<Entry> Load() {
  const std::string text = Vuxa::LocalSave::GetString(kHistoryKey, "");
  if (text.empty()) return {};
  auto j = ParseJson(text);
  std::vector<Entry> list;
  if (!j || !ReadValue(*j, list)) {
    engine::log::Warn("SDK simulator: the saved exchange history cannot be read; it starts again empty");
    return {};
  }
  return list;
}

void Save(const std::vector<Entry>& list) { Vuxa::LocalSave::SetString(kHistoryKey, DumpJson(WriteValue(list))); }

int AddTo(const char* key, int64_t amount) {
  int64_t total = int64_t{Vuxa::LocalSave::GetIntIn(key, 0, std::numeric_limits<int>::max(), 0)} + amount;
  // The floor is zero, so a charge cannot leave a debt: 30 less 50 is saved as 0. Exchange
  // compares the balance with the cost before it charges.
  total = std::clamp<int64_t>(total, 0, std::numeric_limits<int>::max());
  Vuxa::LocalSave::SetInt(key, static_cast<int>(total));
  return static_cast<int>(total);
}

// The charge and a later refund both take the key from here, so the money returns to the balance
// it came from.
const char* BalanceKey(const Entry& e) { return e.paidInCash ? SDKSimulator::kSaveKey : kPPCoinKey; }

// Settles the exchanges whose minute is over; a failed one pays its cost back.
std::vector<Entry> LoadSettled() {
  std::vector<Entry> list = Load();
  const int64_t now = engine::Clock::NowMs();
  bool changed = false;
  for (Entry& e : list) {
    // With a settle time of 60000 ms, an entry made at 1000 is still open at 60999 and settles at
    // 61000. Entries already settled are skipped, which keeps a refund from being paid twice.
    if (e.settled || now - e.time < Settle()) continue;
    e.settled = true;
    changed = true;
    if (e.fate != static_cast<int>(Fate::Success)) AddTo(BalanceKey(e), e.cost);
  }
  if (changed) Save(list);
  return list;
}

int StatusOf(const Entry& e) {
  // The fate is known from the start but stays hidden behind EXCHANGING until the entry settles.
  if (!e.settled) return static_cast<int>(ExchangeStatus::EXCHANGING);
  return static_cast<int>(e.fate == static_cast<int>(Fate::Success) ? ExchangeStatus::COMPLETED
                                                                    : ExchangeStatus::FAILED);
}

// What an item costs and pays, from the fixed shop or the fixed tasks; none for an unknown item.
std::optional<Entry> Price(const std::string& taskId) {
  // Task ids are looked up before the shop's. A task costs exactly what it pays, in PayPal-card
  // cents, and leaves `paidInCash` false.
  for (const FixedTask& t : kTasks)
    if (taskId == t.taskId) {
      Entry e;
      e.taskId = taskId;
      e.exchangeAmount = t.rewardAmount;
      e.cost = t.rewardAmount;
      return e;
    }
  for (const BaseShopGroup& group : SimuShop::Groups())
    for (const BaseShopItem& item : group.taskList)
      if (item.taskId == taskId) {
        Entry e;
        e.taskId = taskId;
        e.paidInCash = true;
        e.cashAmount = item.cashReward.cashAmount;
        // Only the first consumed item sets the price; a shop item that lists none is free.
        e.cost = item.consumes.empty() ? 0 : item.consumes[0].value;
        return e;
      }
  return std::nullopt;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

int CodeFor(const std::string& account, const std::string& captcha) {
  // The order decides the answer: `limit` without an @ is a bad address, while `limit@x` is
  // refused. An empty captcha counts as none given, and `12345` passes only after SendCaptcha.
  if (account.find('@') == std::string::npos) return kBadAddress;
  if (StartsWith(account, "limit")) return kRefused;
  if (StartsWith(account, "wrongcode")) return kBadCode;
  if (!captcha.empty() && !CaptchaPasses(captcha)) return kBadCode;
  return 0;
}

}  // namespace

std::string Exchange(const std::string& account, const std::string& taskId, const std::string& captcha) {
  int code = CodeFor(account, captcha);
  // Settled before the balance is read, because a refund that falls due now may pay for this
  // exchange. The list is also the one saved again below with the new entry.
  std::vector<Entry> list = LoadSettled();
  std::optional<Entry> entry = code == 0 ? Price(taskId) : std::nullopt;
  if (code == 0 && !entry) {
    engine::log::Warn("SDK simulator: exchange of an unknown item " + taskId);
    code = kRefused;
  }
  // A balance equal to the cost goes through. This check comes before TakeStock, which changes the
  // stock, so a player who cannot pay uses none up.
  if (code == 0 && Vuxa::LocalSave::GetIntIn(BalanceKey(*entry), 0, std::numeric_limits<int>::max(), 0) < entry->cost)
    code = kRefused;
  // A gift card leaves the shop's stock (none left, or under review: refused).
  if (code == 0 && entry->paidInCash && !SimuShop::TakeStock(taskId)) code = kRefused;
  if (code == 0) {
    AddTo(BalanceKey(*entry), -static_cast<int64_t>(entry->cost));
    entry->time = engine::Clock::NowMs();
    // One draw per exchange, whatever the share and the fate, so that neither moves the game's own
    // draws; the lower half of the failing rolls fail without an explanation.
    const int roll = engine::Random::Range(0, 100);
    const bool fails = roll < FailShare();
    // With a share of 30, rolls 0 to 14 give Failed, 15 to 29 FailedWithTips and 30 to 99 Success.
    // A share of 0 never fails and 100 always does.
    entry->fate = static_cast<int>(!fails                   ? Fate::Success
                                   : roll * 2 < FailShare() ? Fate::Failed
                                                            : Fate::FailedWithTips);
    // Appended last, so the history runs from oldest to newest; ExchangeList and TaskList rely on
    // that order.
    list.push_back(std::move(*entry));
    Save(list);
    CaptchaSent() = false;  // a code is good for one exchange
  }
  return ToJsonText(BaseResult(code));
}

std::string ExchangeList(const std::string& taskId) {
  ExchangeListReturn r;
  r.code = 0;
  r.data.emplace();
  for (const Entry& e : LoadSettled()) {
    if (e.taskId != taskId) continue;
    ExchangeItem item(e.exchangeAmount, StatusOf(e), e.time);
    item.cashAmount = e.cashAmount;
    if (e.settled && e.fate == static_cast<int>(Fate::FailedWithTips)) item.userTips = kFailedTips;
    r.data->push_back(std::move(item));
  }
  // The latest first, as a history reads.
  std::reverse(r.data->begin(), r.data->end());
  return ToJsonText(r);
}

std::string SendCaptcha(const std::string& account) {
  if (account.find('@') == std::string::npos) return ToJsonText(BaseResult(kBadAddress));
  CaptchaSent() = true;
  return ToJsonText(BaseResult(0));
}

std::string TaskList(const SDKSimulator::SimulateATaskFunc& f) {
  const std::vector<Entry> history = LoadSettled();
  OrderedJson doc = OrderedJson::object();
  doc["code"] = 0;
  OrderedJson list = OrderedJson::array();
  for (const FixedTask& t : kTasks) {
    std::shared_ptr<BaseTaskItem> task = f ? f() : nullptr;
    if (!task) continue;
    task->taskId = t.taskId;
    task->taskSort = t.taskSort;
    task->rewardAmount = t.rewardAmount;
    task->exchangeStatus = 0;
    // No break at a match: later entries overwrite earlier ones, so the latest exchange decides. A
    // failed try followed by a running one shows EXCHANGING.
    for (const Entry& e : history)
      if (e.taskId == t.taskId) {
        const int status = StatusOf(e);
        // A failed exchange may be tried again.
        task->exchangeStatus = status == static_cast<int>(ExchangeStatus::FAILED) ? 0 : status;
      }
    if (auto* item = dynamic_cast<TaskItem*>(task.get())) {
      item->gameLevel = t.gameLevel;
      item->onlineDayNum = t.onlineDayNum;
      item->usePropNum = t.usePropNum;
      item->targetAmount = t.rewardAmount;
    }
    list.push_back(task->ToJson());
  }
  doc["data"] = std::move(list);
  return DumpJson(doc);
}

// Uses Load, not LoadSettled, so asking for the length settles nothing and pays no refund.
int HistoryLength() { return static_cast<int>(Load().size()); }

StatusCounts CountStatuses() {
  StatusCounts counts;
  for (const Entry& e : LoadSettled()) {
    const int status = StatusOf(e);
    if (status == static_cast<int>(ExchangeStatus::EXCHANGING))
      ++counts.redeeming;
    else if (status == static_cast<int>(ExchangeStatus::COMPLETED))
      ++counts.success;
    else
      ++counts.failed;
  }
  return counts;
}

void SetSettleSeconds(double seconds) {
  // Written as a negated range so that NaN, which fails both comparisons, is turned away too.
  if (!(seconds >= 0 && seconds <= 86'400)) {
    engine::log::Warn(fmt::format("SDK simulator: a settle time of {0} s is ignored", seconds));
    return;
  }
  // Ages are compared when the history is read, so the new time also applies to exchanges still
  // open; 0 settles them at the next settling read.
  Settle() = static_cast<int64_t>(seconds * 1000.0);
}

int64_t SettleMs() { return Settle(); }

void SetFailPercent(int percent) {
  if (percent < 0 || percent > 100) {
    engine::log::Warn(fmt::format("SDK simulator: a failure share of {0}% is ignored", percent));
    return;
  }
  // Applies to later exchanges; fates already drawn and saved stay as they are.
  FailShare() = percent;
}

int FailPercent() { return FailShare(); }

void ResetCaptcha() { CaptchaSent() = false; }

}  // namespace Vuxa::SimuExchange
