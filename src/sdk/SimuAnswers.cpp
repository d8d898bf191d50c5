/*
 * Builds the JSON texts with which the simulated SDK answers; apart from Empty, each carries a
 * result code and some add a data record. Advertisement and property answers are drawn at random,
 * while the calendar answers come from SimuCalendar's saved progress. IncreaseProperty and a paid
 * check-in both go through AddToSimulatedCash, so they share one saved total and report it as it
 * stands after the change.
 */
#include "sdk/SimuAnswers.h"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/Random.h"
#include "engine/Time.h"
#include "framework/LocalSave.h"
#include "sdk/SimuCalendar.h"

namespace Vuxa::SimuAnswers {
namespace {

int Rand(int a, int b) { return engine::Random::Range(a, b); }

template <class T, size_t N>
const T& Pick(const std::array<T, N>& options) {
  // Range leaves out its upper bound, so passing N gives the indexes 0 to N-1.
  return options[static_cast<size_t>(Rand(0, static_cast<int>(N)))];
}

// Adds to the simulated cash total and saves it.
int AddToSimulatedCash(int64_t amount) {
  // Summed in 64 bits and then held to the int range, so a large reward stops at the limit instead
  // of wrapping: 2147483600 plus 100 is saved as 2147483647.
  int64_t total = int64_t{SDKSimulator::SavedCash()} + amount;
  total = std::clamp<int64_t>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  Vuxa::LocalSave::SetInt(SDKSimulator::kSaveKey, static_cast<int>(total));
  return static_cast<int>(total);
}

template <class T>
std::string Success(T data) {
  BaseReturn<T> r;
  r.code = 0;
  r.data = std::move(data);
  return ToJsonText(r);
}

// Made-up redemptions of other players shown by the exchange window's ticker.
constexpr std::array<std::pair<const char*, const char*>, 20> kRevolving = {{
    {"an***@gmail.com", "Amazon $2"},   {"ma***@yahoo.com", "Amazon $2"}, {"jo***@gmail.com", "Amazon $2"},
    {"li***@outlook.com", "Amazon $1"}, {"da***@gmail.com", "Amazon $5"}, {"em***@hotmail.com", "Amazon $1"},
    {"ke***@gmail.com", "Amazon $2"},   {"ro***@yahoo.com", "Amazon $1"}, {"sa***@gmail.com", "Google $25"},
    {"pe***@icloud.com", "Amazon $1"},  {"ch***@gmail.com", "Amazon $1"}, {"lu***@outlook.com", "Amazon $2"},
    {"mi***@gmail.com", "Paypal $25"},  {"ja***@yahoo.com", "Amazon $5"}, {"to***@gmail.com", "Paypal $25"},
    {"el***@hotmail.com", "Amazon $1"}, {"be***@gmail.com", "Amazon $2"}, {"ni***@icloud.com", "Amazon $2"},
    {"ol***@gmail.com", "Amazon $1"},   {"wi***@yahoo.com", "Amazon $2"},
}};

}  // namespace

std::string Init() { return ToJsonText(BaseResult(0)); }

std::string UserInfo(const SDKSimulator::SimulateAUserFunc& f) {
  std::shared_ptr<BaseUser> user = f ? f() : nullptr;
  OrderedJson doc = OrderedJson::object();
  doc["code"] = 0;
  // A missing factory and a factory that returns null end the same way, with the fields of a
  // default BaseUser, so `data` is there in both cases.
  doc["data"] = user ? user->ToJson() : BaseUser{}.ToJson();
  return DumpJson(doc);
}

OrderedJson OnlineParamsDocumentJson() {
  OrderedJson d = OrderedJson::object();
  d["decorateLevelUpIntervalNum"] = 3;
  d["facilitiesLevelUpIntervalNum"] = 3;
  d["stationLevelUpIntervalNum"] = 3;
  d["trainLevelUpIntervalNum"] = 3;
  OrderedJson checkIn = OrderedJson::object();
  for (int day = 0; day <= 7; ++day) checkIn["day_" + std::to_string(day)] = 10;
  d["checkInReward"] = checkIn;
  d["flyExciWeight"] = {{"coin", 30}, {"cash", 20}, {"pp", 20}};
  d["balloonShow"] = {{"duration", 10}};
  // The JSON library makes an object of a list whose elements are all pairs led by a string, and
  // an array of anything else, so `dayLimits` stays an array of three numbers.
  d["ppLimitConf"] = {{"withdrawAmount", 20000}, {"dayLimits", {54, 109, 162}}};
  d["ppReturnRule"] = OrderedJson::array({
      {{"totalMin", 0}, {"totalMax", 100}, {"returnMin", 1.3}, {"returnMax", 1.8}},
      {{"totalMin", 100}, {"totalMax", 200}, {"returnMin", 0.8}, {"returnMax", 1.2}},
  });
  d["doubleCoin"] = {{"intervalTime", 60}, {"countDown", 60}};
  d["doubleCoin2"] = {{"intervalTime", 60}, {"countDown", 180}};
  d["ppTool"] = {{"intervalTime", 14}, {"countDown", 40}, {"duration", 40}};
  d["randomTool"] = {{"intervalTime", 12}, {"countDown", 30}, {"duration", 20}};
  OrderedJson msgs = OrderedJson::array();
  for (const auto& [mail, label] : kRevolving)
    msgs.push_back(std::string("20/6/12 <color=red>") + mail + "</color> redeemed <color=red>" + label + "</color>!");
  d["revolvingMsg"] = msgs;
  OrderedJson doc = OrderedJson::object();
  doc["code"] = 0;
  doc["data"] = d;
  return doc;
}

std::string OnlineParams() { return DumpJson(OnlineParamsDocumentJson()); }

std::string Trigger(const std::string& event) {
  static constexpr std::array<int, 4> kFailCodes = {201, 202, 203, -1};
  static constexpr std::array<const char*, 3> kKinds = {"empty", "interstitial", "rewardVideo"};
  static constexpr std::array<const char*, 2> kTypes = {"normalAds", "excitationAds"};
  TriggerReturn r;
  r.code = Rand(0, 2);
  // The first draw decides between success (0) and failure (1); a 1 is then replaced by one of the
  // four codes, so 1 itself never reaches the caller. The data below is filled in either way.
  if (r.code == 1) r.code = Pick(kFailCodes);
  auto d = std::make_shared<TriggerData>();
  d->eventName = event;
  d->id = "AD_" + ShortFloatText(static_cast<float>(engine::Time::time + Rand(1, 1000000)));
  d->kind = Pick(kKinds);
  d->price = Rand(100, 1000);
  d->type = Pick(kTypes);
  // A reward offer names what it pays, so that the game's cash and PayPal-card offers can be played
  // on the desktop; an ordinary advertisement pays nothing of its own.
  static constexpr std::array<const char*, 2> kRewards = {"cashCoin", "ppCoin"};
  if (d->type == std::string_view("excitationAds")) d->rewardName = Pick(kRewards);
  r.data = std::move(d);
  return ToJsonText(r);
}

std::string AdsStatus() { return ToJsonText(BaseResult(Rand(0, 2))); }

std::string ShowAds() {
  static constexpr std::array<const char*, 2> kTypes = {"normal", "excitation"};
  ShowAdReturn r;
  r.code = 0;
  r.data = std::make_shared<ShowAdData>();
  r.data->type = Pick(kTypes);
  return ToJsonText(r);
}

std::string Empty() { return {}; }

std::string IncreaseProperty(int propertyValue) {
  // Rolls run from 1 to 99, so ten of 99 calls on average are refused. The roll comes before the
  // total is touched, and a refusal leaves it unchanged.
  if (Rand(1, 100) <= 10) return ToJsonText(BaseResult(-1));
  PropertyData data;
  data.totalValue = AddToSimulatedCash(propertyValue);
  return Success(std::move(data));
}

std::string CheckInList() { return Success(SimuCalendar::Info()); }

std::string CheckIn(const std::string& id) {
  auto outcome = SimuCalendar::CheckIn(id);
  // An int in the variant is the calendar's refusal code; it is answered without data and nothing
  // is paid.
  if (const int* code = std::get_if<int>(&outcome)) return ToJsonText(BaseResult(*code));
  const SimuCalendar::Entry& paid = std::get<SimuCalendar::Entry>(outcome);
  CheckInResult result;
  result.rewardName = SimuCalendar::kRewardName;
  result.rewardAmount = paid.rewardAmount;
  // The calendar has already saved the day as checked in, so the reward has to be paid here: a
  // second call today is refused above.
  result.total = AddToSimulatedCash(paid.rewardAmount);
  return Success(std::move(result));
}

}  // namespace Vuxa::SimuAnswers
