/*
 * Forwards calls on the web view component to a platform back-end that it owns, and turns what the
 * back-end reports into the game's callbacks. The back-end is made on first need and dropped on
 * destruction. Addresses with a registered scheme are recognised here and split into messages.
 */
#include "engine/WebView.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"

namespace engine {

ZR_REGISTER_COMPONENT(WebView)

void WebView::Awake() { Backend(); }

void WebView::OnDestroy() { backend_.reset(); }

// Creating on demand lets Load or Show work even before Awake has run.
WebViewBackend* WebView::Backend() {
  if (!backend_) backend_ = MakeWebViewBackend(*this);
  return backend_.get();
}

// Takes the bare scheme, without "://"; empty and already registered ones are ignored.
void WebView::AddUrlScheme(const std::string& scheme) {
  if (scheme.empty() || IsOwnScheme(scheme + "://")) return;
  schemes_.push_back(scheme);
}

bool WebView::IsOwnScheme(const std::string& url) const {
  for (const auto& s : schemes_)
    if (url.size() > s.size() + 1 && url.compare(0, s.size(), s) == 0 && url[s.size()] == ':') return true;
  return false;
}

void WebView::Load(const std::string& url) {
  if (auto* b = Backend()) b->Load(url);
}

// The flag is set first because a back-end that builds its page during this call may read shown().
void WebView::Show(bool fade, WebViewEdge edge, float duration) {
  shown_ = true;
  if (auto* b = Backend()) b->Show(fade, edge, duration);
}

void WebView::Hide() {
  shown_ = false;
  if (auto* b = Backend()) b->Hide();
}

std::string WebView::Url() const { return backend_ ? backend_->Url() : std::string(); }

// Without a handler the answer is yes.
bool WebView::RequestClose() {
  const bool close = onShouldClose ? onShouldClose() : true;
  if (close) Hide();
  return close;
}

void WebView::ReportPageFinished(int statusCode, const std::string& url) {
  if (onPageFinished) onPageFinished(statusCode, url);
}

void WebView::ReportPageError(int errorCode, const std::string& message) {
  if (onPageErrorReceived) onPageErrorReceived(errorCode, message);
}

void WebView::ReportMessage(const std::string& raw) {
  WebViewMessage m;
  m.rawMessage = raw;
  const size_t colon = raw.find(':');
  m.scheme = raw.substr(0, colon);
  std::string rest = colon == std::string::npos ? std::string() : raw.substr(colon + 1);
  if (rest.rfind("//", 0) == 0) rest.erase(0, 2);
  const size_t q = rest.find('?');
  m.path = rest.substr(0, q);
  if (q != std::string::npos) {
    std::string query = rest.substr(q + 1);
    size_t start = 0;
    while (start < query.size()) {
      size_t amp = query.find('&', start);
      if (amp == std::string::npos) amp = query.size();
      const std::string pair = query.substr(start, amp - start);
      const size_t eq = pair.find('=');
      if (!pair.empty()) m.args[pair.substr(0, eq)] = eq == std::string::npos ? std::string() : pair.substr(eq + 1);
      start = amp + 1;
    }
  }
  if (onMessageReceived) onMessageReceived(m);
}

}  // namespace engine
