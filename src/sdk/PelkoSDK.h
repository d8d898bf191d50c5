#pragma once
// The SDK bridge component: owns the SDK's start-up state, offers one typed operation per API of
// the plug-in, and decodes each answer into records before the caller sees it. It lives on the
// persistent object "PelkoSDK" (the object the plug-in's answers address) and does no per-frame
// work. Callbacks receive none (a null pointer or an empty optional), an empty list, -1 or -2
// when an answer failed; they run on the main thread in a later frame.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/NativeBridge.h"
#include "framework/Singleton.h"
#include "sdk/ParamTable.h"
#include "sdk/SDKBackend.h"
#include "sdk/SDKDecode.h"
#include "sdk/SDKRecords.h"
#include "sdk/SDK_API_Caller.h"

namespace Vuxa {

class PelkoSDK : public Vuxa::SingletonMonoBehavior<PelkoSDK>, public engine::NativeMessageReceiver {
 public:
  static constexpr const char* kTypeName = "Vuxa.PelkoSDK";
  const char* TypeName() const override { return kTypeName; }
  // Name of the scene object that carries the component; the plug-in's answers address it.
  static constexpr const char* kObjectName = "PelkoSDK";
  // Parameter that marks a typed task-list request, so that an in-process stand-in can tell it
  // from the shop request sent under the same API name.
  static constexpr const char* kTaskListParam = "list";
  static constexpr const char* kTaskListValue = "task";

  using InitCallback = std::function<void(const std::string& data)>;
  template <class T>
  using RecordCallback = std::function<void(std::shared_ptr<T>)>;
  template <class T>
  using ListCallback = std::function<void(std::vector<std::shared_ptr<T>>)>;
  using ShopDataCallback = std::function<void(std::optional<std::vector<BaseShopGroup>>)>;
  using TriggerCallback = std::function<void(std::shared_ptr<TriggerReturn>)>;
  using ShowAdCallback = std::function<void(std::shared_ptr<ShowAdReturn>)>;
  using ExchangeCallback = std::function<void(int code)>;
  using ExchangeListCallback = std::function<void(std::optional<std::vector<ExchangeItem>>)>;
  using CaptchaCallback = std::function<void(std::shared_ptr<CaptchaReturn>)>;
  using IntCallback = std::function<void(int)>;

  // Settings of the scene template.
  bool initExternal = false;  // wait for initExtern instead of starting on the first frame
  bool displaySDK = true;     // a successful start switches the cash-out program on
  bool useWebInter = false;   // every other interstitial may become the web advertisement
  SDKBackend backend = SDKBackend::Auto;
  // Set by the program before the scene loads (its settings file); wins over `backend`.
  static inline std::optional<SDKBackend> backendOverride;

  bool initSucc = true;
  // Whether the cash-out program is on: the start was answered with code 0 while displaySDK.
  bool showPPEntrance() const { return showPPEntrance_; }

  // Mutes (true) or unmutes the game's music while a full-screen advertisement shows. Unset, the
  // game's sound player (SoundMgr.SetMusicMute) does it when one exists.
  std::function<void(bool mute)> musicMute;

  void Deserialize(const nlohmann::json& fields) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The plug-in's answer (the envelope text). onMessage only forwards to onCallback.
  void onMessage(const std::string& result);
  void onCallback(const std::string& result);
  void OnNativeMessage(std::string_view method, const std::string& message) override;

  void init(InitCallback initCb = {});
  void initExtern(InitCallback initCb = {});
  bool IsInitSucc() const { return initSucc; }

  template <JsonRecord T = UserInfo>
  void getUserInfo(RecordCallback<T> cb) {
    SDK_API_Caller::asyncCall("getUserInfo", [cb = std::move(cb)](const std::string& data) {
      auto d = DecodeCodeAndData<T>(data);
      SDK_API_Caller::NoteFault("getUserInfo", d.fault);
      if (cb) cb(d.value ? std::make_shared<T>(std::move(*d.value)) : nullptr);
    });
  }

  // Sent as "getTaskList" with {"list": "task"}; failure gives an empty list.
  template <JsonRecord T>
  void getTaskList(ListCallback<T> cb) {
    ParamTable p;
    p.Set(kTaskListParam, kTaskListValue);
    SDK_API_Caller::asyncCall(
        "getTaskList",
        [cb = std::move(cb)](const std::string& data) {
          auto d = DecodeCodeAndDataList<T>(data);
          SDK_API_Caller::NoteFault("getTaskList", d.fault);
          std::vector<std::shared_ptr<T>> list;
          if (d.value) {
            list.reserve(d.value->size());
            for (auto& t : *d.value) list.push_back(std::make_shared<T>(std::move(t)));
          }
          if (cb) cb(std::move(list));
        },
        p);
  }

  template <JsonRecord T>
  void getOnlineParams(RecordCallback<T> cb) {
    SDK_API_Caller::asyncCall("getOnlineParams", [cb = std::move(cb)](const std::string& data) {
      // One member of the wrong type must not throw the whole document (and its limits) away.
      std::vector<std::string> unreadable;
      auto d = DecodeCodeAndDataByField<T>(data, unreadable);
      SDK_API_Caller::NoteFault("getOnlineParams", d.fault);
      for (const auto& member : unreadable) NoteUnreadableOnlineParam(member);
      if (cb) cb(d.value ? std::make_shared<T>(std::move(*d.value)) : nullptr);
    });
  }

  // Sent under the API name "getTaskList", which the plug-in answers with the shop groups.
  void getShopData(ShopDataCallback cb);
  // No answer is expected; `param` none sends the empty object.
  void analysisCustomLog(const std::string& logEventName, const ParamTable* param = nullptr);
  void trigger(const std::string& eventName, const std::string& json, TriggerCallback cb);
  void getAdsStatus(const std::string& adId, IntCallback cb);
  // Stops the city (time scale 0) and mutes the music until the answer, whatever it holds.
  void showAds(const std::string& adId, ShowAdCallback cb);
  void exchange(const std::string& account, const std::string& taskId, const std::string& captcha, ExchangeCallback cb);
  void exchangeOldVersion(const std::string& account, const std::string& taskId, ExchangeCallback cb);
  void exchangeList(const std::string& taskId, ExchangeListCallback cb);
  void sendCaptcha(const std::string& account, CaptchaCallback cb);
  void openTermsPage();
  void showBannerAds();
  void dismissBannerAds();
  void increaseProperty(const std::string& eventName, const std::string& propertyKey, int propertyValue,
                        RecordCallback<PropertyData> cb);
  void getCheckInList(RecordCallback<CheckInInfo> cb);
  void checkIn(const std::string& id, RecordCallback<CheckInResult> cb);

 private:
  // `sdk` is none when the component went away before the answer: nothing but its flags is lost.
  static void HandleInitAnswer(PelkoSDK* sdk, const std::string& data, const InitCallback& initCb);
  static void SetMusicMute(const std::function<void(bool)>& hook, bool mute);
  // Logs an online parameter that was left at its default because it could not be read.
  static void NoteUnreadableOnlineParam(const std::string& member);

  bool showPPEntrance_ = false;
  bool installedBackend_ = false;
};

}  // namespace Vuxa
