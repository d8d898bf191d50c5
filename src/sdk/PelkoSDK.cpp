/*
 * Turns each typed operation into one named call through SDK_API_Caller, and each text answer into
 * a record, list or code for the caller. Answers enter through OnNativeMessage and onCallback;
 * Deliver passes them on, and the lambda given with the call decodes the text, notes a fault and
 * runs the callback if there is one. Awake has to come first: it claims the singleton, names the
 * object and installs a back-end where no plug-in exists. Start then sends "init" unless that is
 * left to initExtern. The lambdas hold at most a weak reference to the component, so a late answer
 * can be handled after it is gone.
 */
#include "sdk/PelkoSDK.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/UIJson.h"
#include "framework/Send.h"
#include "framework/SoundMgr.h"
#include "sdk/LogMask.h"
#include "sdk/VuxaMessages.h"

namespace Vuxa {
namespace {

// Runs during static initialisation, so the component can be made from its type name; nothing
// reads the constant itself, hence maybe_unused.
[[maybe_unused]] const bool kRegistered = engine::ComponentRegistry::Register(
    PelkoSDK::kTypeName, [] { return std::make_unique<PelkoSDK>(); });

void LogAnswer(const char* label, const std::string& data) {
  // Keep the masking around `data`: these answers are logged as they arrive, before any decoding.
  engine::log::Info(std::string(label) + "回调，data: " + MaskedLogText(data));
}

// Consumes the answers of the calls whose answer means nothing to the game.
const CallDelegate& IgnoreAnswer() {
  // Built once and kept until the program ends, so the returned reference stays valid for its
  // callers.
  static const CallDelegate ignore = [](const std::string&) {};
  return ignore;
}

// Moves a decoded record to the heap for callbacks that take a shared_ptr. An empty optional
// becomes a null pointer, which is how those callbacks learn that the answer could not be used.
template <class T>
std::shared_ptr<T> Share(std::optional<T>&& v) {
  return v ? std::make_shared<T>(std::move(*v)) : nullptr;
}

}  // namespace

void PelkoSDK::Deserialize(const nlohmann::json& fields) {
  engine::uijson::ReadBool(fields, "initExternal", initExternal);
  engine::uijson::ReadBool(fields, "displaySDK", displaySDK);
  engine::uijson::ReadBool(fields, "useWebInter", useWebInter);
  if (auto it = fields.find("backend"); it != fields.end()) {
    // The type is tested first because get_ref throws on a value that is not a string. A number
    // and an unknown name both end as nullopt, and `backend` then keeps the value it had.
    std::optional<SDKBackend> b = it->is_string() ? ParseSDKBackend(it->get_ref<const std::string&>()) : std::nullopt;
    if (b)
      backend = *b;
    else
      engine::log::Warn("PelkoSDK: unknown back-end setting " + it->dump() + ", using auto");
  }
}

void PelkoSDK::Awake() {
  PelkoSDK* current = _Instance.Get();
  // The component that came first stays. The newcomer's whole object is destroyed, and the return
  // keeps it from touching `_Instance`, the object name or the bridge.
  if (current && current != this) {
    engine::log::Warn(std::string("has instance destory ") + kTypeName);
    engine::GameObject::Destroy(gameObject());
    return;
  }
  _Instance.Reset(this);
  // Made on demand by Instance(), the object carries the class's name; the plug-in addresses it
  // by the fixed one.
  if (gameObject()->name == kTypeName) gameObject()->name = kObjectName;
  engine::GameObject::DontDestroyOnLoad(gameObject());
  auto& bridge = engine::NativeBridge::Get();
  bridge.Attach();
  // A plug-in that is already there is left alone. `installedBackend_` records whether this
  // component put one in, so that OnDestroy removes only that one.
  if (!bridge.HasPlugin()) installedBackend_ = InstallSDKBackend(backendOverride.value_or(backend), gameObject());
}

void PelkoSDK::Start() {
  if (!initExternal) init();
}

void PelkoSDK::OnDestroy() {
  // A duplicate turned away by Awake ends here while `_Instance` still names the survivor. An
  // empty `_Instance` passes, so the owner still removes its back-end if the reference was cleared
  // before.
  if (_Instance.Get() && _Instance.Get() != this) return;
  if (installedBackend_) engine::NativeBridge::Get().SetPlugin(nullptr);
}

void PelkoSDK::onMessage(const std::string& result) { onCallback(result); }

void PelkoSDK::onCallback(const std::string& result) { SDK_API_Caller::Deliver(result); }

void PelkoSDK::OnNativeMessage(std::string_view method, const std::string& message) {
  if (method == "onMessage")
    onMessage(message);
  else if (method == "onCallback")
    onCallback(message);
  else
    engine::log::Warn("PelkoSDK has no method " + std::string(method) + " for a native message");
}

// ---- Start-up ----

void PelkoSDK::init(InitCallback initCb) {
  engine::log::Info("开始初始化SDK");
  // The answer comes in a later frame, when the component may be destroyed. Get() then gives null,
  // and HandleInitAnswer still tells `initCb`.
  engine::Weak<PelkoSDK> self(this);
  SDK_API_Caller::asyncCall("init", [self, initCb = std::move(initCb)](const std::string& data) {
    HandleInitAnswer(self.Get(), data, initCb);
  });
}

void PelkoSDK::initExtern(InitCallback initCb) {
  // With `initExternal` off, Start sends "init" by itself, and a second start from outside would
  // repeat it. A refused call drops `initCb` without running it.
  if (!initExternal) {
    engine::log::Error(
        "initialize sdk from external is not allowed, if you want to do this, please enable this feature in editor");
    return;
  }
  init(std::move(initCb));
}

// An empty or unreadable answer goes to `initCb` and changes nothing else. A readable code, zero
// or not, also sends InitSDKFinish. For code 0 with `displaySDK` on, `showPPEntrance_` turns true
// before both, so the callback and the message's listeners find the new state; for code 5 the
// message carries the flag as it was.
void PelkoSDK::HandleInitAnswer(PelkoSDK* sdk, const std::string& data, const InitCallback& initCb) {
  if (data.empty()) {
    engine::log::Info("初始化SDK结束回调，data is empty");
    if (initCb) initCb(data);
    return;
  }
  engine::log::Info("初始化SDK结束回调，data: " + MaskedLogText(data));
  auto d = DecodeInitCode(data);
  if (!d.value) {
    // Unreadable like an empty answer: nothing changes and no message goes out.
    SDK_API_Caller::NoteFault("init", d.fault);
    if (initCb) initCb(data);
    return;
  }
  if (sdk && *d.value == 0) {
    sdk->initSucc = true;
    if (sdk->displaySDK) sdk->showPPEntrance_ = true;
  }
  std::string outcome = *d.value == 0 ? std::string("初始化SDK成功")
                                      : fmt::format("初始化SDK失败, code: {0}", *d.value);
  engine::log::Info(outcome);
  if (initCb) initCb(data);
  Vuxa::Send::SendMsg(Vuxa::msg::InitSDKFinish{sdk ? sdk->showPPEntrance() : false});
}

// ---- Typed operations ----

void PelkoSDK::getShopData(ShopDataCallback cb) {
  SDK_API_Caller::asyncCall("getTaskList", [cb = std::move(cb)](const std::string& data) {
    auto d = DecodeBaseReturn<std::vector<BaseShopGroup>>(data);
    // A failed decode hands over an empty optional, which lets the caller tell a failure from a
    // shop without groups.
    SDK_API_Caller::NoteFault("getShopData", d.fault);
    if (cb) cb(std::move(d.value));
  });
}

void PelkoSDK::analysisCustomLog(const std::string& logEventName, const ParamTable* param) {
  ParamTable p;
  p.Set("logEventName", logEventName);
  // The event's own parameters are nested, so a key called "logEventName" among them cannot
  // overwrite the outer one. A null `param` goes out as "param":{}.
  p.Set("param", param ? *param : ParamTable{});
  SDK_API_Caller::asyncCall("analysisCustomLog", nullptr, p);
}

void PelkoSDK::trigger(const std::string& eventName, const std::string& json, TriggerCallback cb) {
  ParamTable p;
  // `json` takes the string overload of Set, so it travels as text inside the request and not as a
  // nested object: {"a":1} arrives as a string that the receiver has to parse again.
  p.Set("event", eventName).Set("gameData", json);
  SDK_API_Caller::asyncCall(
      "trigger",
      [cb = std::move(cb)](const std::string& data) {
        LogAnswer("onTriggerFinished ", data);
        auto d = DecodeWholeRecord<TriggerReturn>(data);
        SDK_API_Caller::NoteFault("trigger", d.fault);
        if (cb) cb(Share(std::move(d.value)));
      },
      p);
}

void PelkoSDK::getAdsStatus(const std::string& adId, IntCallback cb) {
  ParamTable p;
  p.Set("id", adId);
  SDK_API_Caller::asyncCall(
      "getAdsStatus",
      [cb = std::move(cb)](const std::string& data) {
        LogAnswer("getAdsStatus ", data);
        auto d = DecodeAdsStatus(data);
        SDK_API_Caller::NoteFault("getAdsStatus", d.fault);
        // The decoded value is a plain int here, not an optional, so the callback gets a number
        // for a failed answer too; exchange works the same way.
        if (cb) cb(d.value);
      },
      p);
}

void PelkoSDK::showAds(const std::string& adId, ShowAdCallback cb) {
  // Time and music stop before the request goes out, so the game is already still when the
  // advertisement appears.
  engine::Time::timeScale = 0;
  SetMusicMute(musicMute, true);
  ParamTable p;
  p.Set("id", adId);
  // The hook is taken now: the city must come back even if this component is gone by the answer.
  SDK_API_Caller::asyncCall(
      "showAds",
      [cb = std::move(cb), mute = musicMute](const std::string& data) {
        // Undone before the answer is decoded, so an unreadable answer cannot leave the game
        // frozen and `cb` runs with time moving. The scale becomes 1 whatever it was before the
        // call.
        engine::Time::timeScale = 1;
        SetMusicMute(mute, false);
        LogAnswer("onShowAdsFinished ", data);
        auto d = DecodeWholeRecord<ShowAdReturn>(data);
        SDK_API_Caller::NoteFault("showAds", d.fault);
        if (cb) cb(Share(std::move(d.value)));
      },
      p);
}

void PelkoSDK::exchange(const std::string& account, const std::string& taskId, const std::string& captcha,
                        ExchangeCallback cb) {
  ParamTable p;
  p.Set("account", account).Set("taskId", taskId).Set("captcha", captcha);
  SDK_API_Caller::asyncCall(
      "exchange",
      [cb = std::move(cb)](const std::string& data) {
        LogAnswer("onExchange ", data);
        auto d = DecodeExchangeCode(data);
        SDK_API_Caller::NoteFault("exchange", d.fault);
        if (cb) cb(d.value);
      },
      p);
}

// Called by the getOnlineParams template in the header, once for each member that could not be
// read. It only reports; what the callback receives does not depend on it.
void PelkoSDK::NoteUnreadableOnlineParam(const std::string& member) {
  engine::log::Warn("getOnlineParams: the member " + member + " has the wrong type; it takes its default");
}

void PelkoSDK::exchangeOldVersion(const std::string& account, const std::string& taskId, ExchangeCallback cb) {
  exchange(account, taskId, "", std::move(cb));
}

void PelkoSDK::exchangeList(const std::string& taskId, ExchangeListCallback cb) {
  ParamTable p;
  p.Set("taskId", taskId);
  // The API name is part of the contract with the plug-in, so its spelling cannot be changed on
  // this side alone.
  SDK_API_Caller::asyncCall(
      "exchangeSingleHistroy",
      [cb = std::move(cb)](const std::string& data) {
        LogAnswer("exchangeSingleHistroy ", data);
        auto d = DecodeCodeAndDataList<ExchangeItem>(data);
        SDK_API_Caller::NoteFault("exchangeSingleHistroy", d.fault);
        if (cb) cb(std::move(d.value));
      },
      p);
}

void PelkoSDK::sendCaptcha(const std::string& account, CaptchaCallback cb) {
  ParamTable p;
  p.Set("account", account);
  SDK_API_Caller::asyncCall(
      "sendCaptcha",
      [cb = std::move(cb)](const std::string& data) {
        LogAnswer("onSendCaptcha ", data);
        auto d = DecodeWholeRecord<CaptchaReturn>(data);
        SDK_API_Caller::NoteFault("sendCaptcha", d.fault);
        if (cb) cb(Share(std::move(d.value)));
      },
      p);
}

void PelkoSDK::openTermsPage() { SDK_API_Caller::asyncCall("openTermsPage", IgnoreAnswer()); }

void PelkoSDK::showBannerAds() { SDK_API_Caller::asyncCall("showBannerAds", IgnoreAnswer()); }

void PelkoSDK::dismissBannerAds() { SDK_API_Caller::asyncCall("dismissBannerAds", IgnoreAnswer()); }

void PelkoSDK::increaseProperty(const std::string& eventName, const std::string& propertyKey, int propertyValue,
                                RecordCallback<PropertyData> cb) {
  ParamTable p;
  // `ignoreRule` is fixed here and not offered to callers. The int and bool overloads of Set keep
  // these values a JSON number and a JSON boolean instead of text.
  p.Set("eventName", eventName)
      .Set("propertyKey", propertyKey)
      .Set("propertyValue", propertyValue)
      .Set("ignoreRule", false);
  SDK_API_Caller::asyncCall(
      "increaseProperty",
      [cb = std::move(cb)](const std::string& data) {
        LogAnswer("increaseProperty ", data);
        auto d = DecodeBaseReturn<PropertyData>(data);
        SDK_API_Caller::NoteFault("increaseProperty", d.fault);
        if (cb) cb(Share(std::move(d.value)));
      },
      p);
}

void PelkoSDK::getCheckInList(RecordCallback<CheckInInfo> cb) {
  SDK_API_Caller::asyncCall("getCheckInList", [cb = std::move(cb)](const std::string& data) {
    LogAnswer("getCheckInList ", data);
    auto d = DecodeBaseReturn<CheckInInfo>(data);
    SDK_API_Caller::NoteFault("getCheckInList", d.fault);
    if (cb) cb(Share(std::move(d.value)));
  });
}

void PelkoSDK::checkIn(const std::string& id, RecordCallback<CheckInResult> cb) {
  ParamTable p;
  p.Set("id", id);
  SDK_API_Caller::asyncCall(
      "checkIn",
      [cb = std::move(cb)](const std::string& data) {
        LogAnswer("checkIn ", data);
        auto d = DecodeBaseReturn<CheckInResult>(data);
        SDK_API_Caller::NoteFault("checkIn", d.fault);
        if (cb) cb(Share(std::move(d.value)));
      },
      p);
}

// Static, with the hook passed in, so that the answer to showAds can unmute without the component.
// A set hook replaces the sound player entirely; with neither of them, nothing is muted.
// HasInstance is asked first so that Instance() is used only when a player exists.
void PelkoSDK::SetMusicMute(const std::function<void(bool)>& hook, bool mute) {
  if (hook)
    hook(mute);
  else if (SoundMgr::HasInstance())
    SoundMgr::Instance()->SetMusicMute(mute);
}

}  // namespace Vuxa
