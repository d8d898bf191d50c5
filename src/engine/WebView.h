#pragma once
// An embedded web view: created hidden on its scene object, loaded with an address, shown with a
// transition. It reports page-finished (status, address), page-error (code, message) and the
// messages a page sends through the view's own schemes (an address like "zanbury://path?a=1"
// is never loaded: it becomes a message). `onShouldClose` answers whether the platform's own
// close gesture may close it. The platform back-end does the work: on the desktop our own page
// view (title, text, links as buttons; no script ever runs), on Android the system's web view.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {

enum class WebViewEdge { None, Top, Left, Bottom, Right };

struct WebViewMessage {
  std::string rawMessage;
  std::string scheme;
  std::string path;
  std::map<std::string, std::string> args;
};

class WebView;

// Limits of the desktop page fetch.
struct WebViewLimits {
  double timeoutSeconds = 10;
  size_t maxBytes = 2u << 20;
  int maxRedirects = 5;
};

class WebViewBackend {
 public:
  virtual ~WebViewBackend() = default;
  virtual void Load(const std::string& url) = 0;
  virtual void Show(bool fade, WebViewEdge edge, float duration) = 0;
  virtual void Hide() = 0;
  virtual std::string Url() const = 0;
};
// The platform's back-end for `view` (desktop or Android, picked at build time).
std::unique_ptr<WebViewBackend> MakeWebViewBackend(WebView& view);

class WebView : public Component {
  ZR_COMPONENT(WebView)
 public:
  static inline WebViewLimits limits{};

  std::function<void(int statusCode, const std::string& url)> onPageFinished;
  std::function<void(int errorCode, const std::string& message)> onPageErrorReceived;
  std::function<void(const WebViewMessage&)> onMessageReceived;
  std::function<bool()> onShouldClose;

  void Awake() override;
  void OnDestroy() override;

  void AddUrlScheme(const std::string& scheme);
  bool IsOwnScheme(const std::string& url) const;
  void Load(const std::string& url);
  void Show(bool fade = false, WebViewEdge edge = WebViewEdge::None, float duration = 0.4f);
  void Hide();
  bool shown() const { return shown_; }
  std::string Url() const;
  // The platform's close gesture (Android back key, Escape on the desktop): asks onShouldClose.
  bool RequestClose();
  WebViewBackend* backend() const { return backend_.get(); }

  // Back-ends report through these (on the main thread).
  void ReportPageFinished(int statusCode, const std::string& url);
  void ReportPageError(int errorCode, const std::string& message);
  void ReportMessage(const std::string& raw);

 private:
  WebViewBackend* Backend();
  std::unique_ptr<WebViewBackend> backend_;
  std::vector<std::string> schemes_;
  bool shown_ = false;
};

}  // namespace engine
