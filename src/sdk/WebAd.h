#pragma once
// The web advertisement that may stand in for every other interstitial. It asks an advertisement
// server for a target page (`Hei5Ret`), keeps a hidden web view loaded with it, and when the
// facade asks, shows the view full screen with a countdown, a home button (back to the target
// page) and a close button. While it shows, the game's music and sounds are silent. At most
// `maxShowTimes` advertisements show while the game runs.
//
// Template fields: "templ" (template of the web view object), "url", "testUrl", "testMode",
// "loadInterval", "maxShowTimes". Bound children: "content", "content/btnHome",
// "content/btnClose", "content/countdown" and its "content/countdown/txtCountdown". An empty
// server address means the game's own embedded advertisement server.
//
// Only "http" and "https" target addresses are loaded: any other answer counts as a failed target
// request. The desktop view never runs a page's scripts.
#include <functional>
#include <optional>
#include <string>

#include "engine/Object.h"
#include "engine/WebView.h"
#include "engine/ui/Button.h"
#include "framework/Singleton.h"
#include "sdk/TimeCountDownText.h"

namespace Vuxa {

enum class WebStatus { NONE = 0, HOME = 1, OTHER = 2 };
enum class LoadStatus { NONE = 0, LOADING = 1, READY = 2 };

// The advertisement server's answer to the target request.
struct Hei5Ret {
  int err_code = 0;
  std::string err_msg;
  std::string url;
  double time = 0;
  bool outdated = false;  // not sent: true once the page has been shown
  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("err_code", s.err_code);
    v("err_msg", s.err_msg);
    v("url", s.url);
    v("time", s.time);
  }
};

// Settings given on the command line or in the settings file; they win over the template's.
struct WebAdSettings {
  std::optional<std::string> url;
  std::optional<std::string> testUrl;
  std::optional<bool> testMode;
  std::optional<float> loadInterval;
  std::optional<int> maxShowTimes;
};

class WebAd : public Vuxa::SingletonMonoBehavior<WebAd> {
 public:
  static constexpr const char* kTypeName = "Vuxa.WebAd";
  const char* TypeName() const override { return kTypeName; }
  // `shown` true: the advertisement was shown and closed; false: there was nothing to show.
  using CloseCallback = std::function<void(bool shown)>;
  static constexpr const char* kWebObjectName = "WebView";
  static constexpr const char* kMessageScheme = "zanburyad";
  static constexpr double kMaxCountdown = 600;

  static inline WebAdSettings overrides{};

  std::string templ = "Vuxa/Prefab/WebView";
  engine::Weak<engine::GameObject> content;
  engine::Weak<engine::Button> btnHome;
  engine::Weak<engine::Button> btnClose;
  engine::Weak<engine::GameObject> countdownObj;
  engine::Weak<TimeCountDownText> txtCountdown;
  std::string url;
  std::string testUrl;
  bool testMode = false;
  float loadInterval = 3;
  int maxShowTimes = 3;
  double requestTimeout = 10;  // seconds a target request may take

  WebStatus webStatus = WebStatus::NONE;
  LoadStatus loadStatus = LoadStatus::NONE;
  std::optional<Hei5Ret> curHei5;
  bool hei5Loading = false;
  engine::Weak<engine::GameObject> curWebObject;
  engine::Weak<engine::WebView> webView;
  CloseCallback closeCallback;
  int adShowCnt = 0;
  double elapseSec = 0;
  double staySec = 0;
  float nextLoadTime = 0;
  bool needQuite = false;

  void Deserialize(const nlohmann::json& fields) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // The target request's address in use (the embedded server's when none is set).
  std::string ADURL() const;
  static bool IsAdReady();
  // Shows the advertisement when ready; otherwise sends "WebviewNotFill" and reports false.
  static void ShowWeb(CloseCallback closeCb);
  void CloseWeb();
  void Reload();
  static std::string GetBaseAddr(const std::string& address);
  // The state report's part: {loadStatus, webStatus, adShowCnt}.
  static nlohmann::json Report();

 private:
  void Preload();
  void RequestTarget();
  void OnTargetAnswer(const std::string& text);
  bool CreateWebView();
  void DestroyWebView();
  void EnterWebView(CloseCallback closeCb);
  void UpdateButtons();
  void SetVolumes(float vol);
  void OnPageFinished(int statusCode, const std::string& address);
  void OnPageError(int errorCode, const std::string& message);
  void OnMessage(const engine::WebViewMessage& message);

  int requestCount_ = 0;
  bool warnedNoServer_ = false;
};

// Pressing the button destroys the scene object named "WebView".
class CloseWeb : public engine::Component {
 public:
  static constexpr const char* kTypeName = "Vuxa.CloseWeb";
  const char* TypeName() const override { return kTypeName; }
  void Awake() override;
};

// A test button: pressing it asks the web advertisement to show.
class TestWeb : public engine::Component {
 public:
  static constexpr const char* kTypeName = "Vuxa.TestWeb";
  const char* TypeName() const override { return kTypeName; }
  void Awake() override;
};

}  // namespace Vuxa
