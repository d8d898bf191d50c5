/*
 * Keeps the cached SDK records in one shared state and turns each trigger answer into calls on the
 * ad and excitation callbacks. A refresh stores its answer before calling back, so a callback can
 * read the new cache. The account, online-parameter and task requests go through functions that
 * init installs, while shop and check-in go straight to the SDK object. A trigger answer is sorted
 * by code, then by advertisement type, and either shows an advertisement or hands over the record.
 */
#include "sdk/GameSDK.h"

#include <algorithm>

#include "engine/Log.h"
#include "sdk/SDKBackend.h"
#include "sdk/PlayerSource.h"
#include "sdk/WebAd.h"

namespace Vuxa {
namespace {

// The first two are compared with a record's type, the third with its kind; the two fields are
// independent.
constexpr const char* kNormalAds = "normalAds";
constexpr const char* kExcitationAds = "excitationAds";
constexpr const char* kInterstitial = "interstitial";
// The SDK's answer for an advertisement that was already rewarded on its side.
constexpr int kRewardedCode = 201;

void Call(const std::function<void(std::shared_ptr<ShowAdCbData>)>& cb, std::shared_ptr<ShowAdCbData> record) {
  if (cb) cb(std::move(record));
}

void NotInitialised(const char* what) {
  engine::log::Error(std::string("GameSDK.init has not run: ") + what + " cannot be refreshed");
}

}  // namespace

void GameSDK::InstallPlayerSource() {
  // The lambda reads the cache at each call, so later refreshes are seen without installing it
  // again.
  PlayerSource::Instance().user = [] { return GameSDK::user(); };
}

// ---- Refreshes ----

void GameSDK::UpdateUserInfo(std::function<void(std::shared_ptr<UserInfo>)> cb) {
  auto& s = S();
  auto done = [cb = std::move(cb)](std::shared_ptr<UserInfo> u) {
    S().user = std::move(u);
    if (cb) cb(S().user);
  };
  // Without init there is no typed request. The empty answer is delivered before this function
  // returns, and it clears the cache.
  if (!s.requestUser) {
    NotInitialised("the account record");
    done(nullptr);
    return;
  }
  s.requestUser(std::move(done));
}

void GameSDK::RefreshOnlineParams(std::function<void()> done) {
  auto& s = S();
  // The pointer is stored untyped; the typed getter compares the registered type before casting it
  // back.
  auto store = [done = std::move(done)](std::shared_ptr<void> p) {
    S().onlineParams = std::move(p);
    if (done) done();
  };
  if (!s.requestOnlineParams) {
    NotInitialised("the online parameters");
    store(nullptr);
    return;
  }
  s.requestOnlineParams(std::move(store));
}

void GameSDK::UpdateShopData(std::function<void()> cb) {
  PelkoSDK::Instance()->getShopData([cb = std::move(cb)](std::optional<std::vector<BaseShopGroup>> groups) {
    // No answer becomes a null pointer, while an answer with no groups stays a non-null empty
    // list, so readers can tell them apart.
    S().shopData = groups ? std::make_shared<std::vector<BaseShopGroup>>(std::move(*groups)) : nullptr;
    if (cb) cb();
  });
}

void GameSDK::UpdateCheckInInfo(std::function<void()> cb) {
  PelkoSDK::Instance()->getCheckInList([cb = std::move(cb)](std::shared_ptr<CheckInInfo> info) {
    // Sorted before it is published. The stable sort keeps the SDK's order among items with equal
    // sort values.
    if (info)
      std::stable_sort(info->checkInList.begin(), info->checkInList.end(),
                       [](const CheckInItem& a, const CheckInItem& b) { return a.sort < b.sort; });
    S().checkInInfo = std::move(info);
    if (cb) cb();
  });
}

void GameSDK::UpdateTaskList(std::function<void()> cb) {
  auto& s = S();
  auto done = [cb = std::move(cb)](std::vector<std::shared_ptr<BaseTaskItem>> list) {
    // Null entries go too, so readers of the cached list may dereference each task.
    std::erase_if(list, [](const std::shared_ptr<BaseTaskItem>& t) {
      if (t && !t->taskId.empty()) return false;
      engine::log::Warn("GameSDK: a PayPal-card task without a taskId is dropped");
      return true;
    });
    S().taskList = std::move(list);
    if (cb) cb();
  };
  if (!s.requestTasks) {
    NotInitialised("the task list");
    done({});
    return;
  }
  // The plug-in answers the task request with the shop; only the simulator answers it with tasks.
  if (PelkoSDK::HasInstance() &&
      ResolveSDKBackend(PelkoSDK::backendOverride.value_or(PelkoSDK::Instance()->backend)) == SDKBackend::Native) {
    // Answering with an empty list, rather than returning silently, lets UpdateSDKData reach its
    // full count.
    done({});
    return;
  }
  s.requestTasks(std::move(done));
}

void GameSDK::UpdateSDKData(std::function<void()> cb) {
  // The counter is shared by all copies of step, since the answers may come after this function
  // has returned. Some may also come during it: before init, three parts answer at once and the
  // count stands at 3 until shop and check-in follow. kSDKDataParts must equal the number of
  // requests below, or cb runs early or not at all.
  auto count = std::make_shared<int>(0);
  auto step = [count, cb = std::move(cb)] {
    if (++*count == kSDKDataParts && cb) cb();
  };
  UpdateUserInfo([step](std::shared_ptr<UserInfo>) { step(); });
  UpdateShopData(step);
  UpdateCheckInInfo(step);
  GetOnlineParams<void>([step](std::shared_ptr<void>) { step(); });
  UpdateTaskList(step);
}

// ---- Events and advertisements ----

void GameSDK::TriggerPoint(const std::string& eventName, const ParamTable* param) {
  PelkoSDK::Instance()->analysisCustomLog(eventName, param);
}

void GameSDK::TriggerAd(const std::string& eventName, const std::string& data, TriggerAndShowAdCallback adCb) {
  _trigger(eventName, data, std::move(adCb), {}, false);
}

void GameSDK::TriggerExci(const std::string& eventName, const std::string& data, TriggerAndShowExciCallback exciCb) {
  _trigger(eventName, data, {}, std::move(exciCb), false);
}

void GameSDK::TriggerReward(const std::string& eventName, const std::string& data, TriggerAndShowExciCallback exciCb,
                            bool isDelay) {
  _trigger(eventName, data, {}, std::move(exciCb), isDelay);
}

void GameSDK::Trigger(const std::string& eventName, const std::string& data, TriggerAndShowAdCallback adCb,
                      TriggerAndShowExciCallback exciCb) {
  _trigger(eventName, data, std::move(adCb), std::move(exciCb), false);
}

void GameSDK::_trigger(const std::string& eventName, const std::string& data, TriggerAndShowAdCallback adCb,
                       TriggerAndShowExciCallback exciCb, bool isDelay) {
  PelkoSDK::Instance()->trigger(
      eventName, data,
      [eventName, adCb = std::move(adCb), exciCb = std::move(exciCb), isDelay](std::shared_ptr<TriggerReturn> answer) {
        OnTriggerAnswer(eventName, answer, adCb, exciCb, isDelay);
      });
}

bool GameSDK::WebSubstitutes(const ShowAdCbData& record) {
  if (!PelkoSDK::HasInstance()) return false;
  const PelkoSDK* sdk = PelkoSDK::Instance();
  // The caller has already counted this interstitial, so the odd test picks the 1st, 3rd, 5th and
  // so on, provided a web advertisement is ready.
  return sdk->showPPEntrance() && sdk->useWebInter && record.kind == kInterstitial && S().interCnt % 2 == 1 &&
         WebAd::IsAdReady();
}

void GameSDK::OnTriggerAnswer(const std::string& eventName, const std::shared_ptr<TriggerReturn>& answer,
                              const TriggerAndShowAdCallback& adCb, const TriggerAndShowExciCallback& exciCb,
                              bool isDelay) {
  if (!answer) {
    Call(adCb, nullptr);
    Call(exciCb, nullptr);
    return;
  }
  auto record = std::make_shared<ShowAdCbData>();
  record->code = answer->code;
  record->status = CallStatus::TRIGGER;
  record->eventName = eventName;
  if (const auto& d = answer->data) {
    record->type = d->type;
    record->kind = d->kind;
    record->price = d->price;
    record->id = d->id;
    record->rewardName = d->rewardName;
  }

  // Tested before the data check, because this code counts even without data. It is rewritten to 0
  // so that the ad callback sees a success, with the status still TRIGGER.
  if (answer->code == kRewardedCode) {
    record->code = 0;
    Call(adCb, record);
    // A trigger that asked only for offers would otherwise never hear back.
    if (!adCb) Call(exciCb, nullptr);
    return;
  }
  if (!answer->data) {
    Call(adCb, nullptr);
    Call(exciCb, nullptr);
    return;
  }
  // The failing code goes to the callback that matches the type, and the other one gets none, so
  // both hear an end to the trigger.
  if (answer->code != 0) {
    if (record->type == kNormalAds) {
      Call(exciCb, nullptr);
      Call(adCb, record);
    } else if (record->type == kExcitationAds) {
      Call(adCb, nullptr);
      Call(exciCb, record);
    } else {
      Call(exciCb, nullptr);
      Call(adCb, nullptr);
    }
    return;
  }

  // Counted before WebSubstitutes reads the counter; moving this below would swap which
  // interstitials may go to the web.
  if (record->kind == kInterstitial) ++S().interCnt;
  if (WebSubstitutes(*record)) {
    WebAd::ShowWeb([record, adCb, exciCb](bool /*shown*/) {
      record->status = CallStatus::SHOWAD;
      record->code = 0;
      Call(adCb, record);
      Call(exciCb, nullptr);
    });
    return;
  }
  if (record->type == kNormalAds) {
    // The record goes out unshown with code 0 and status TRIGGER, and its id is what a later
    // showing needs. Only TriggerReward can ask for a delay, and it has no ad callback to answer.
    if (isDelay) {
      Call(exciCb, record);
      return;
    }
    PelkoSDK::Instance()->showAds(record->id, [record, adCb, exciCb](std::shared_ptr<ShowAdReturn> shown) {
      record->status = CallStatus::SHOWAD;
      // SHOWAD tells the receiver that the code is now the result of showing, not of the trigger;
      // -1 stands for no result.
      record->code = shown ? shown->code : -1;
      Call(adCb, record);
      Call(exciCb, nullptr);
    });
    return;
  }
  if (record->type == kExcitationAds) {
    // Nothing is shown here: the offer keeps status TRIGGER, and whoever gets it decides about
    // showing it.
    Call(exciCb, record);
    Call(adCb, nullptr);
    return;
  }
  // A type that is neither of the two still answers both callbacks, so no caller is left waiting.
  Call(exciCb, nullptr);
  Call(adCb, nullptr);
}

}  // namespace Vuxa
