/*
 * Plays the answering end of the SDK channel in-process. A command name is mapped to a closure
 * that can build its answer, and the closure is queued with the current frame number. The
 * component's update takes up the closures of earlier frames and starts one coroutine for each,
 * which waits, builds the answer and delivers it in an envelope. Queue, delay and record factories
 * sit in one process-wide state, so calls can be queued before a component exists, but they are
 * delivered only once one is updating.
 */
#include "sdk/SDKSimulator.h"

#include <cmath>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/UIJson.h"
#include "framework/LocalSave.h"
#include "sdk/PelkoSDK.h"
#include "sdk/SDK_API_Caller.h"
#include "sdk/SimuAnswers.h"
#include "sdk/SimuExchange.h"
#include "sdk/SimuShop.h"

namespace Vuxa {
namespace {

// Evaluated for its side effect at static initialisation: it makes the component creatable by its
// type name. Nothing reads the value.
[[maybe_unused]] const bool kRegistered = engine::ComponentRegistry::Register(
    SDKSimulator::kTypeName, [] { return std::make_unique<SDKSimulator>(); });

// The simulator's state outlives its component, like the plug-in it stands in for.
struct SimulatorState : Vuxa::Singleton<SimulatorState> {
  SDKSimulator::SimulateAUserFunc userFunc;
  SDKSimulator::SimulateATaskFunc taskFunc;
  // Appended in call order, so the frame numbers in it run in call order too; Update relies on
  // that.
  std::vector<SDKSimulator::SimuCaller> list;
  double delay = SDKSimulator::kDefaultDelay;
};

SimulatorState& State() { return SimulatorState::Instance(); }

// The parameters of one call, read leniently: anything missing or of another type reads empty.
class Params {
 public:
  // The document starts as an empty object and is replaced only by a parsed object, so the lookups
  // below never meet an array or a bare value. Unreadable text costs a warning, and the command is
  // still dispatched.
  Params(const std::string& cmd, const std::string& text) {
    if (text.empty()) return;
    auto j = ParseJson(text);
    if (j && j->is_object())
      doc_ = std::move(*j);
    else
      engine::log::Warn("SDK simulator cannot read the parameters of " + cmd + ", reading none");
  }
  // Numbers are not converted: a taskId sent as 5 instead of "5" reads as an empty string.
  std::string Str(const char* key) const {
    auto it = doc_.find(key);
    return it != doc_.end() && it->is_string() ? it->get<std::string>() : std::string();
  }
  // A missing key reads 0, so increaseProperty without a propertyValue asks for an increase of 0.
  int Int(const char* key) const {
    int v = 0;
    if (auto it = doc_.find(key); it != doc_.end()) ReadValue(*it, v);
    return v;
  }

 private:
  Json doc_ = Json::object();
};

}  // namespace

void SDKSimulator::SetUserFunc(SimulateAUserFunc f) { State().userFunc = std::move(f); }
void SDKSimulator::SetTaskFunc(SimulateATaskFunc f) { State().taskFunc = std::move(f); }
const SDKSimulator::SimulateAUserFunc& SDKSimulator::simuUserFunc() { return State().userFunc; }
const SDKSimulator::SimulateATaskFunc& SDKSimulator::simuTaskFunc() { return State().taskFunc; }

double SDKSimulator::Delay() { return State().delay; }
// The comparison also turns NaN into 0. Coroutines already started keep the delay they were given.
void SDKSimulator::SetDelay(double seconds) { State().delay = seconds > 0 ? seconds : 0; }

SDKSimulator* SDKSimulator::self() { return _Instance.Get(); }
const std::vector<SDKSimulator::SimuCaller>& SDKSimulator::simuList() { return State().list; }

// Names are matched exactly, and the parameters are parsed before the name is looked at, so bad
// text is reported even for commands that take none.
void SDKSimulator::sendMessage(const std::string& callbackID, const std::string& cmd, const std::string& parms) {
  Params p(cmd, parms);
  const std::string& id = callbackID;
  if (cmd == "init") {
    init(id);
  } else if (cmd == "getUserInfo") {
    getUserInfo(id);
  } else if (cmd == "getShopData" || cmd == "getTaskList") {
    // The typed task-list request carries a marker; the shop request under the same name none.
    if (cmd == "getTaskList" && p.Str(PelkoSDK::kTaskListParam) == PelkoSDK::kTaskListValue)
      getTaskList(id);
    else
      getShopData(id);
  } else if (cmd == "getOnlineParams") {
    getOnlineParams(id);
  } else if (cmd == "trigger") {
    trigger(id, p.Str("event"), p.Str("gameData"));
  } else if (cmd == "getAdsStatus") {
    getAdsStatus(id, p.Str("id"));
  } else if (cmd == "showAds") {
    showAds(id, p.Str("id"));
  } else if (cmd == "exchange") {
    exchange(id, p.Str("account"), p.Str("taskId"), p.Str("captcha"));
  } else if (cmd == "exchangeSingleHistroy") {
    // The name has to match the sender's spelling letter for letter.
    exchangeList(id, p.Str("taskId"));
  } else if (cmd == "openTermsPage" || cmd == "showBannerAds" || cmd == "dismissBannerAds") {
    openTermsPage(id);
  } else if (cmd == "increaseProperty") {
    increaseProperty(id, p.Str("eventName"), p.Str("propertyKey"), p.Int("propertyValue"));
  } else if (cmd == "getCheckInList") {
    getCheckInList(id);
  } else if (cmd == "checkIn") {
    checkIn(id, p.Str("id"));
  } else if (cmd == "sendCaptcha") {
    sendCaptcha(id, p.Str("account"));
  } else if (cmd == "analysisCustomLog") {
    // Analytics expect no answer.
  } else {
    // Nothing is queued here, so a callback waiting for this call stays pending.
    engine::log::Error("unsupported command: " + cmd);
  }
}

// Without a component the call is still kept and is answered once one updates. The frame stamp
// holds the answer back to a later frame, which SDK_API_Caller::asyncCall needs because it stores
// its callback only after the send has returned.
void SDKSimulator::Queue(const std::string& callId, SimulateFunc simuFunc) {
  if (!self()) engine::log::Warn("SDK simulator is not setup, message callback will not work");
  State().list.push_back({callId, std::move(simuFunc), engine::Time::frameCount});
}

void SDKSimulator::init(const std::string& callId) { Queue(callId, SimuAnswers::Init); }

void SDKSimulator::getUserInfo(const std::string& callId) {
  // The factory is looked up when the answer is built, so one set after the call was queued still
  // counts.
  Queue(callId, [] { return SimuAnswers::UserInfo(State().userFunc); });
}

void SDKSimulator::getShopData(const std::string& callId) { Queue(callId, SimuShop::Document); }

void SDKSimulator::getOnlineParams(const std::string& callId) { Queue(callId, SimuAnswers::OnlineParams); }

void SDKSimulator::trigger(const std::string& callId, const std::string& event, const std::string& /*gameData*/) {
  // The event is captured by copy, because the string passed in is gone by the time the closure
  // runs.
  Queue(callId, [event] { return SimuAnswers::Trigger(event); });
}

void SDKSimulator::getAdsStatus(const std::string& callId, const std::string& /*id*/) {
  Queue(callId, SimuAnswers::AdsStatus);
}

void SDKSimulator::showAds(const std::string& callId, const std::string& /*id*/) {
  Queue(callId, SimuAnswers::ShowAds);
}

void SDKSimulator::exchange(const std::string& callId, const std::string& account, const std::string& taskId,
                            const std::string& captcha) {
  Queue(callId, [account, taskId, captcha] { return SimuExchange::Exchange(account, taskId, captcha); });
}

void SDKSimulator::exchangeList(const std::string& callId, const std::string& taskId) {
  Queue(callId, [taskId] { return SimuExchange::ExchangeList(taskId); });
}

void SDKSimulator::openTermsPage(const std::string& callId) { Queue(callId, SimuAnswers::Empty); }

void SDKSimulator::increaseProperty(const std::string& callId, const std::string& /*eventName*/,
                                    const std::string& /*propertyKey*/, int propertyValue) {
  // Only the amount reaches the answer; increases under different property keys are handled alike.
  Queue(callId, [propertyValue] { return SimuAnswers::IncreaseProperty(propertyValue); });
}

void SDKSimulator::getCheckInList(const std::string& callId) { Queue(callId, SimuAnswers::CheckInList); }

void SDKSimulator::checkIn(const std::string& callId, const std::string& id) {
  Queue(callId, [id] { return SimuAnswers::CheckIn(id); });
}

void SDKSimulator::getTaskList(const std::string& callId) {
  Queue(callId, [] { return SimuExchange::TaskList(State().taskFunc); });
}

void SDKSimulator::sendCaptcha(const std::string& callId, const std::string& account) {
  Queue(callId, [account] { return SimuExchange::SendCaptcha(account); });
}

// Identifier and closure are taken by value, since the coroutine outlives the Update that started
// it.
engine::Routine SDKSimulator::Simulate(double t, std::string callId, SimulateFunc simuFunc) {
  if (t > 0) co_await engine::WaitForSecondsRealtime{t};
  AsyncMessageReturn envelope;
  envelope.id = std::move(callId);
  // Built after the wait, so the answer reflects the state at delivery. Calling an empty function
  // would throw, hence the empty string.
  envelope.data = simuFunc ? simuFunc() : std::string();
  // The answer's JSON is nested as a string: {"code":0} for call1 travels as
  // {"id":"call1","data":"{\"code\":0}"}.
  std::string text = ToJsonText(envelope);
  // With no facade the envelope goes straight to the channel, so the waiting callback is still
  // reached.
  if (PelkoSDK::HasInstance())
    PelkoSDK::Instance()->onMessage(text);
  else
    SDK_API_Caller::Deliver(text);
}

void SDKSimulator::Deserialize(const nlohmann::json& fields) {
  // NaN marks a delay that was not read, as 0 is a valid setting; the shared delay then stays as
  // it is.
  double delay = std::numeric_limits<double>::quiet_NaN();
  engine::uijson::ReadDouble(fields, "delay", delay);
  if (!std::isnan(delay)) SetDelay(delay);
}

void SDKSimulator::Awake() { SingletonMonoBehaviorOf<SDKSimulator>::Awake(); }

void SDKSimulator::Update() {
  auto& list = State().list;
  if (list.empty()) return;
  // Calls of this frame wait for the next one; the list is in call order, so they are its tail.
  const uint64_t now = engine::Time::frameCount;
  // Counts the leading calls of other frames: with stamps 7, 7, 8 in frame 8 it stops at 2, and
  // the third call stays queued.
  size_t due = 0;
  while (due < list.size() && list[due].frame != now) ++due;
  if (due == 0) return;
  // The due calls leave the shared list before any coroutine starts, because a delivered answer
  // may send new calls, and appending to the list while walking it would invalidate the iterators.
  std::vector<SimuCaller> batch(std::make_move_iterator(list.begin()),
                                std::make_move_iterator(list.begin() + static_cast<std::ptrdiff_t>(due)));
  list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(due));
  const double t = State().delay;
  // The waits run side by side: three calls taken up together with a delay of 0.3 are each due
  // after 0.3 s, not one after another.
  for (auto& c : batch) StartCoroutine(Simulate(t, std::move(c.callId), std::move(c.simuFunc)));
}

// The limits keep a negative saved number from being read as a balance.
int SDKSimulator::SavedCash() { return LocalSave::GetIntIn(kSaveKey, 0, std::numeric_limits<int>::max(), 0); }

}  // namespace Vuxa
