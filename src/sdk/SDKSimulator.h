#pragma once
// The plug-in's side of the SDK channel, played inside the game where the plug-in is absent. It
// takes exactly what the plug-in's "sendMessage" takes, queues a made-up answer for each call,
// and its component delivers the queued answers in call order, each a frame or more after its
// call and after a delay of real time (default 0.3 s; tests use 0), to PelkoSDK.onMessage in the
// plug-in's envelope. Answers are built when they are delivered, on the engine's seeded
// generator. The simulated cash total is kept under "Simu_increaseProperty"; the check-in
// calendar runs on the saved days of SimuCalendar.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "framework/Singleton.h"
#include "sdk/SDKRecords.h"

namespace Vuxa {

class SDKSimulator : public Vuxa::SingletonMonoBehavior<SDKSimulator> {
 public:
  static constexpr const char* kTypeName = "Vuxa.SDKSimulator";
  const char* TypeName() const override { return kTypeName; }

  using SimulateFunc = std::function<std::string()>;
  using SimulateAUserFunc = std::function<std::shared_ptr<BaseUser>()>;
  using SimulateATaskFunc = std::function<std::shared_ptr<BaseTaskItem>()>;

  struct SimuCaller {
    std::string callId;
    SimulateFunc simuFunc;
    uint64_t frame = 0;  // frame in which the call came
  };

  static constexpr const char* kSaveKey = "Simu_increaseProperty";
  // The simulated cash balance, never below 0.
  static int SavedCash();
  static constexpr double kDefaultDelay = 0.3;

  // Factories of the account and task records (set by the SDK facade at start-up).
  static void SetUserFunc(SimulateAUserFunc f);
  static void SetTaskFunc(SimulateATaskFunc f);
  static const SimulateAUserFunc& simuUserFunc();
  static const SimulateATaskFunc& simuTaskFunc();

  // Seconds of real time between a pending answer being taken up and its delivery.
  static double Delay();
  static void SetDelay(double seconds);

  // The live component, or none.
  static SDKSimulator* self();
  static const std::vector<SimuCaller>& simuList();

  // The plug-in's entry point; `parms`, when not empty, is read as a JSON object.
  static void sendMessage(const std::string& callbackID, const std::string& cmd, const std::string& parms);

  // One queueing operation per API.
  static void init(const std::string& callId);
  static void getUserInfo(const std::string& callId);
  static void getShopData(const std::string& callId);
  static void getOnlineParams(const std::string& callId);
  static void trigger(const std::string& callId, const std::string& event, const std::string& gameData);
  static void getAdsStatus(const std::string& callId, const std::string& id);
  static void showAds(const std::string& callId, const std::string& id);
  static void exchange(const std::string& callId, const std::string& account, const std::string& taskId,
                       const std::string& captcha);
  static void exchangeList(const std::string& callId, const std::string& taskId);
  static void openTermsPage(const std::string& callId);
  static void increaseProperty(const std::string& callId, const std::string& eventName, const std::string& propertyKey,
                               int propertyValue);
  static void getCheckInList(const std::string& callId);
  static void checkIn(const std::string& callId, const std::string& id);
  static void getTaskList(const std::string& callId);
  static void sendCaptcha(const std::string& callId, const std::string& account);

  // Waits `t` seconds of real time (none when 0), then delivers simuFunc's answer for `callId`.
  static engine::Routine Simulate(double t, std::string callId, SimulateFunc simuFunc);

  void Deserialize(const nlohmann::json& fields) override;
  void Awake() override;
  // The driver: takes up every answer queued in an earlier frame, in order, and starts its
  // delivery.
  void Update() override;

 private:
  static void Queue(const std::string& callId, SimulateFunc simuFunc);
};

}  // namespace Vuxa
