/*
 * Runs the web advertisement as a cycle over two states, loadStatus for the hidden page and
 * webStatus for the one on screen. Update calls Preload at intervals: it requests a target,
 * OnTargetAnswer stores it in curHei5, a round then builds the view, and OnPageFinished marks it
 * ready. ShowWeb hands a ready view to EnterWebView, which marks the target outdated, and CloseWeb
 * sets both states back so that the next round asks for a new one. Two small button components at
 * the end close the view object or ask for a show.
 */
#include "sdk/WebAd.h"

#include <cmath>
#include <fmt/format.h>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/ui/UIJson.h"
#include "framework/EngineExt.h"
#include "framework/SoundMgr.h"
#include "sdk/AdServer.h"
#include "sdk/GameSDK.h"
#include "sdk/ParamTable.h"
#include "sdk/SDKJson.h"
#include "sdk/SdkRequest.h"

namespace Vuxa {

ZR_REGISTER_COMPONENT(WebAd)
ZR_REGISTER_COMPONENT(CloseWeb)
ZR_REGISTER_COMPONENT(TestWeb)

namespace {

// Shaped like a server answer, so a failed request takes the same err_code path in OnTargetAnswer
// as a refusal by the server.
constexpr const char* kNetworkError = R"({"err_code":-1,"err_msg":"network error"})";

void Track(const std::string& eventName, double elapse) {
  ParamTable p;
  p.Set("elapse", elapse);
  GameSDK::TriggerPoint(eventName, p);
}

void SetShown(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

template <class T>
void SetShown(const engine::Weak<T>& c, bool on) {
  if (T* t = c.Get()) t->gameObject()->SetActive(on);
}

// Searches depth first, the object itself before its children. One already waiting to be destroyed
// is not returned, though its children are still searched.
engine::GameObject* FindNamed(engine::GameObject* root, const std::string& name) {
  if (!root) return nullptr;
  if (root->name == name && !root->pendingDestroy()) return root;
  for (int i = 0; i < root->transform().childCount(); ++i)
    if (auto* hit = FindNamed(root->transform().GetChild(i)->gameObject(), name)) return hit;
  return nullptr;
}

}  // namespace

void WebAd::Deserialize(const nlohmann::json& fields) {
  engine::uijson::ReadString(fields, "templ", templ);
  engine::uijson::ReadString(fields, "url", url);
  engine::uijson::ReadString(fields, "testUrl", testUrl);
  engine::uijson::ReadBool(fields, "testMode", testMode);
  engine::uijson::ReadFloat(fields, "loadInterval", loadInterval);
  engine::uijson::ReadInt(fields, "maxShowTimes", maxShowTimes);
}

void WebAd::Awake() {
  SingletonMonoBehavior<WebAd>::Awake();
  // An instance that is not the registered one stops here, before it binds children or adds
  // listeners.
  if (_Instance.Get() != this) return;
  // Each override stands alone: one that is not set leaves the field's value in place.
  if (overrides.url) url = *overrides.url;
  if (overrides.testUrl) testUrl = *overrides.testUrl;
  if (overrides.testMode) testMode = *overrides.testMode;
  if (overrides.loadInterval) loadInterval = *overrides.loadInterval;
  if (overrides.maxShowTimes) maxShowTimes = *overrides.maxShowTimes;
  engine::GameObject* root = gameObject();
  content.Reset(EngineExt::NeedChildControl<engine::GameObject>(root, "content", "WebAd", "object"));
  btnHome.Reset(EngineExt::NeedChildControl<engine::Button>(root, "content/btnHome", "WebAd", "Button"));
  btnClose.Reset(EngineExt::NeedChildControl<engine::Button>(root, "content/btnClose", "WebAd", "Button"));
  countdownObj.Reset(EngineExt::NeedChildControl<engine::GameObject>(root, "content/countdown", "WebAd", "object"));
  txtCountdown.Reset(EngineExt::NeedChildControl<TimeCountDownText>(root, "content/countdown/txtCountdown", "WebAd",
                                                                    "TimeCountDownText"));
  // The button listeners hold a weak reference, so a press after this component is gone does
  // nothing.
  engine::Weak<WebAd> self(this);
  if (auto* b = btnHome.Get())
    b->onClick.AddListener([self] {
      if (auto* w = self.Get()) w->Reload();
    });
  if (auto* b = btnClose.Get())
    b->onClick.AddListener([self] {
      if (auto* w = self.Get()) w->CloseWeb();
    });
  // The panel must start inactive, because EnterWebView takes an active panel to mean that an
  // advertisement is already showing.
  SetShown(content.Get(), false);
  engine::Http::Get().Attach();
}

void WebAd::OnDestroy() {
  // The check keeps a surplus instance from clearing the registered one when it is destroyed.
  if (_Instance.Get() == this) _Instance.Reset();
}

// In test mode an empty testUrl falls back to the embedded server, not to url.
std::string WebAd::ADURL() const {
  const std::string& chosen = testMode ? testUrl : url;
  return chosen.empty() ? AdServer::Get().TargetUrl() : chosen;
}

void WebAd::Update() {
  const float dt = engine::Time::deltaTime;
  // Both clocks run all the time and are set to 0 elsewhere: elapseSec when a page load starts,
  // staySec when the advertisement is shown. Tracked values are therefore seconds since those
  // moments.
  elapseSec += dt;
  staySec += dt;
  // Hosts are compared while the advertisement is on screen, so redirects during the hidden load
  // change no state. Moving to another path on the target's host still counts as HOME.
  if (engine::WebView* view = webView.Get(); view && webStatus != WebStatus::NONE) {
    const std::string host = GetBaseAddr(view->Url());
    const std::string target = GetBaseAddr(curHei5 ? curHei5->url : std::string());
    if (!host.empty()) {
      if (webStatus == WebStatus::OTHER && host == target) {
        webStatus = WebStatus::HOME;
        engine::log::Info("CurrentURL2 Changed: " + host);
        Track("WebviewLeaveAd", staySec);
        UpdateButtons();
      } else if (webStatus == WebStatus::HOME && host != target) {
        webStatus = WebStatus::OTHER;
        engine::log::Info("CurrentURL1 Changed: " + host);
        Track("WebviewEnterAd", staySec);
        UpdateButtons();
      }
    }
  }
  // nextLoadTime starts at 0, so the first frame preloads at once; with a loadInterval of 3, later
  // rounds follow about every three seconds.
  if (nextLoadTime <= 0) {
    Preload();
    nextLoadTime = loadInterval;
  } else {
    nextLoadTime -= dt;
  }
}

// Cuts a lower-case http or https prefix and everything from the next slash on. A port stays in
// the result, so the same host on two ports counts as two addresses.
std::string WebAd::GetBaseAddr(const std::string& address) {
  if (address.empty()) return {};
  std::string rest = address;
  if (rest.rfind("http://", 0) == 0)
    rest.erase(0, 7);
  else if (rest.rfind("https://", 0) == 0)
    rest.erase(0, 8);
  return rest.substr(0, rest.find('/'));
}

void WebAd::Preload() {
  RequestTarget();
  // The status is also NONE after a failed hidden load, so a target not yet shown is tried again
  // each round. The old view has to go first, because CreateWebView refuses while one exists.
  if (loadStatus == LoadStatus::NONE && curHei5 && !curHei5->outdated) {
    DestroyWebView();
    if (CreateWebView()) loadStatus = LoadStatus::LOADING;
  }
}

void WebAd::RequestTarget() {
  // No request goes out while an advertisement is showing, while an unused target is held or while
  // an earlier request is still open.
  if (webStatus != WebStatus::NONE || (curHei5 && !curHei5->outdated) || hei5Loading) return;
  const std::string address = ADURL();
  if (address.empty()) {
    // This point is reached again every round, so the flag keeps the warning to one line.
    if (!warnedNoServer_) engine::log::Warn("WebAd: no advertisement server address; no web advertisement will show");
    warnedNoServer_ = true;
    return;
  }
  hei5Loading = true;
  engine::Weak<WebAd> self(this);
  SdkRequest::Send(
      "GET", address, "", requestCount_,
      [self](const engine::HttpResponse& res) {
        if (auto* w = self.Get()) w->OnTargetAnswer(res.ok() ? res.body : std::string(kNetworkError));
      },
      requestTimeout);
}

void WebAd::OnTargetAnswer(const std::string& text) {
  // Cleared before any early return, so that a bad answer does not block the next round's request.
  hei5Loading = false;
  // While an advertisement shows, curHei5 belongs to the page on screen and Update compares hosts
  // against it, so it must not be replaced.
  if (text.empty() || webStatus != WebStatus::NONE) return;
  Hei5Ret answer;
  if (DecodeFault f = ReadRecordText(text, answer); f != DecodeFault::None) {
    Track("WebviewTargetURLFailed", 0);
    engine::log::Error("WebviewError: target answer is unreadable (" + std::string(FaultName(f)) + ")");
    return;
  }
  if (answer.err_code != 0) {
    Track("WebviewTargetURLFailed", 0);
    engine::log::Error("WebviewError: " + answer.err_msg);
    return;
  }
  if (!engine::ParseHttpUrl(answer.url)) {
    Track("WebviewTargetURLFailed", 0);
    engine::log::Error("WebviewError: target address is not an http or https address: " +
                       SdkRequest::ForLog(answer.url));
    return;
  }
  // A time of -5 or NaN becomes 0, which means no countdown, and 900 is cut to 600. This bounds
  // how long the player can be kept without a close button.
  if (!std::isfinite(answer.time) || answer.time < 0) answer.time = 0;
  answer.time = std::min(answer.time, kMaxCountdown);
  answer.outdated = false;
  // Stored after all the checks, so a rejected answer leaves the former target untouched.
  curHei5 = std::move(answer);
  engine::log::Info("Webview extract target URL success");
}

bool WebAd::CreateWebView() {
  if (curWebObject.Get() || webView.Get() || !curHei5) return false;
  auto t = engine::Template::Load(templ);
  if (!t) {
    engine::log::Error("WebAd: web view template " + templ + " is missing");
    return false;
  }
  engine::GameObject* go = t->Instantiate(gameObject());
  if (!go) return false;
  go->SetActive(true);
  // The CloseWeb button finds the view by this name, so it must replace whatever name the template
  // gives.
  go->name = kWebObjectName;
  go->transform().SetAsFirstSibling();  // the buttons draw over the page
  engine::WebView* view = go->GetComponent<engine::WebView>();
  if (!view) view = go->AddComponent<engine::WebView>();
  curWebObject.Reset(go);
  webView.Reset(view);
  view->AddUrlScheme(kMessageScheme);
  // Answers no when the view asks whether it should close; the close button goes through CloseWeb
  // instead, which also resets the states and reports back.
  view->onShouldClose = [] {
    engine::log::Info("WebView_OnShouldClose");
    return false;
  };
  engine::Weak<WebAd> self(this);
  view->onPageFinished = [self](int statusCode, const std::string& address) {
    if (auto* w = self.Get()) w->OnPageFinished(statusCode, address);
  };
  view->onPageErrorReceived = [self](int errorCode, const std::string& message) {
    if (auto* w = self.Get()) w->OnPageError(errorCode, message);
  };
  view->Load(curHei5->url);
  view->onMessageReceived = [self](const engine::WebViewMessage& m) {
    if (auto* w = self.Get()) w->OnMessage(m);
  };
  // Restarts the load clock that OnPageFinished and OnPageError report.
  elapseSec = 0;
  engine::log::Info("Start Page Load");
  return true;
}

void WebAd::DestroyWebView() {
  if (engine::WebView* v = webView.Get()) {
    // Callbacks are detached before the object is destroyed, so a late event from the old page
    // cannot change the state of a view that Reload or Preload creates right after.
    v->onPageFinished = nullptr;
    v->onPageErrorReceived = nullptr;
    v->onMessageReceived = nullptr;
    v->Hide();
  }
  if (engine::GameObject* go = curWebObject.Get()) engine::GameObject::Destroy(go);
  curWebObject.Reset();
  webView.Reset();
}

void WebAd::OnPageFinished(int statusCode, const std::string& address) {
  engine::log::Info(fmt::format("OnPageFinished: {0}, {1}", statusCode, SdkRequest::ForLog(address)));
  Track("WebviewEnterFinish", elapseSec);
  // Pages opened while the advertisement is on screen also end up here and must leave loadStatus
  // alone.
  if (webStatus == WebStatus::NONE) loadStatus = LoadStatus::READY;
}

void WebAd::OnPageError(int errorCode, const std::string& message) {
  engine::log::Error(fmt::format("OnPageErrorReceived: {0}, {1}", errorCode, SdkRequest::ForLog(message)));
  Track("WebviewError", elapseSec);
  // On screen, an error brings up the close button at once, even in the middle of the countdown. A
  // hidden page instead falls back to NONE below, so that Preload builds it again. The flag must
  // be set before UpdateButtons reads it.
  if (webStatus != WebStatus::NONE) needQuite = true;
  SetShown(countdownObj.Get(), false);
  UpdateButtons();
  if (webStatus == WebStatus::NONE) loadStatus = LoadStatus::NONE;
}

// Messages from the page are written to the log and have no other effect.
void WebAd::OnMessage(const engine::WebViewMessage& m) {
  engine::log::Error("===========================================");
  engine::log::Info("RawMessage: " + SdkRequest::ForLog(m.rawMessage));
  engine::log::Info("Path: " + m.path);
  engine::log::Info("Scheme: " + m.scheme);
  std::string args;
  for (const auto& [k, v] : m.args) args += (args.empty() ? "" : "&") + k + "=" + v;
  engine::log::Info("Message: " + SdkRequest::ForLog(args));
}

bool WebAd::IsAdReady() {
  WebAd* w = _Instance.Get();
  // adShowCnt grows with each show and is not lowered here, so once it reaches maxShowTimes this
  // stays false and ShowWeb reports false.
  return w && w->loadStatus == LoadStatus::READY && w->adShowCnt < w->maxShowTimes;
}

void WebAd::ShowWeb(CloseCallback closeCb) {
  if (IsAdReady()) {
    _Instance.Get()->EnterWebView(std::move(closeCb));
    return;
  }
  Track("WebviewNotFill", 0);
  if (closeCb) closeCb(false);
}

void WebAd::EnterWebView(CloseCallback closeCb) {
  engine::GameObject* panel = content.Get();
  if (!panel || panel->activeSelf() || !webView.Get() || !curHei5) return;
  panel->SetActive(true);
  SetShown(countdownObj.Get(), true);
  SetShown(btnClose, false);
  SetShown(btnHome, false);
  closeCallback = std::move(closeCb);
  webView.Get()->Show(false, engine::WebViewEdge::None, 0.4f);
  ++adShowCnt;
  staySec = 0;
  needQuite = false;
  webStatus = WebStatus::HOME;
  // Marks the target as used, so that after closing RequestTarget asks for a new one instead of
  // Preload loading this page again. Reload can still use its address.
  curHei5->outdated = true;
  SetVolumes(0);
  Track("WebviewEnter", 0);
  Track("WebviewHome", 0);
  engine::Weak<WebAd> self(this);
  // Runs when the timer ends, or at once when there is no time to count. The countdown must be
  // hidden first, because UpdateButtons takes an active one to mean that the wait goes on.
  auto ended = [self] {
    if (auto* w = self.Get()) {
      SetShown(w->countdownObj.Get(), false);
      w->UpdateButtons();
    }
  };
  const float seconds = static_cast<float>(curHei5->time);
  // With a time of 5 neither button shows for five seconds; with 0 the close button is there from
  // the start.
  if (TimeCountDownText* count = txtCountdown.Get(); count && seconds > 0)
    count->SetTimer(seconds, ended);
  else
    ended();
}

// Shows at most one button. A page error wins and gives close; a running countdown gives none;
// after that a foreign page gives home and the target page gives close.
void WebAd::UpdateButtons() {
  const bool counting = countdownObj.Get() && countdownObj.Get()->activeSelf();
  bool home = false, close = false;
  if (needQuite) {
    close = true;
  } else if (counting) {
  } else if (webStatus == WebStatus::OTHER) {
    home = true;
  } else {
    close = true;
  }
  SetShown(btnHome, home);
  SetShown(btnClose, close);
}

void WebAd::SetVolumes(float vol) {
  if (!::SoundMgr::HasInstance()) return;
  ::SoundMgr* s = ::SoundMgr::Instance();
  s->SetMusicVol(vol, false);
  s->SetSoundVo(vol, false);
}

// Home builds a new view from the stored target instead of steering the old one back. webStatus is
// left alone: Update sees the target's host again, sets HOME and swaps the home button for the
// close button.
void WebAd::Reload() {
  DestroyWebView();
  if (!CreateWebView()) return;
  webView.Get()->Show(false, engine::WebViewEdge::None, 0.4f);
  Track("WebviewHome", staySec);
}

void WebAd::CloseWeb() {
  webStatus = WebStatus::NONE;
  loadStatus = LoadStatus::NONE;
  SetShown(content.Get(), false);
  if (!curWebObject.Get()) return;
  DestroyWebView();
  if (closeCallback) {
    // Moved out before the call, so a callback that shows or closes an advertisement does not meet
    // itself in the field. The explicit null is needed because a moved-from function has no
    // specified content.
    CloseCallback cb = std::move(closeCallback);
    closeCallback = nullptr;
    cb(true);
  }
  SetVolumes(1);
  Track("WebviewClose", staySec);
}

// States are reported as their enum numbers, 2 for a ready page for example, and as zeros when
// there is no instance.
nlohmann::json WebAd::Report() {
  WebAd* w = _Instance.Get();
  return {{"loadStatus", w ? static_cast<int>(w->loadStatus) : 0},
          {"webStatus", w ? static_cast<int>(w->webStatus) : 0},
          {"adShowCnt", w ? w->adShowCnt : 0}};
}

void CloseWeb::Awake() {
  auto* button = gameObject()->GetComponent<engine::Button>();
  if (!button) {
    engine::log::Warn("CloseWeb: no Button on " + gameObject()->name);
    return;
  }
  // The search runs at each press, since view objects come and go, and it stops at the first match
  // in the scene.
  button->onClick.AddListener([] {
    for (auto& root : engine::Engine::Get().scene().roots())
      if (engine::GameObject* hit = FindNamed(root.get(), WebAd::kWebObjectName)) {
        engine::GameObject::Destroy(hit);
        return;
      }
  });
}

void TestWeb::Awake() {
  auto* button = gameObject()->GetComponent<engine::Button>();
  if (!button) {
    engine::log::Warn("TestWeb: no Button on " + gameObject()->name);
    return;
  }
  // Takes the same path as a real request, so a test show also counts towards maxShowTimes.
  button->onClick.AddListener([] { WebAd::ShowWeb([](bool) { engine::log::Info("CCCCCCCCCCCCCCCCCC"); }); });
}

}  // namespace Vuxa
