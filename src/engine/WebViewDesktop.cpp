// The desktop back-end of the web view: fetches the page over HTTP(S) and shows it full screen as
// our own simple page view (title, text, links as buttons). Following a link loads that address.
#ifndef __ANDROID__
#include <memory>

#include "engine/HtmlPage.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/WebView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// The page starts inactive, and Page() then applies the view's shown state. The child names are
// looked up by SetTexts, ClearLinks and Arrived, which skip a child they can't find, so a rename
// here must be repeated there.
constexpr const char* kPageTemplate = R"({
  "name": "Page", "active": false,
  "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    {"type": "Image", "color": "#F4F6FA"}
  ],
  "children": [
    {"name": "txtTitle", "components": [
      {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
       "anchoredPosition": [0, -220], "sizeDelta": [-120, 90]},
      {"type": "Text", "text": "", "fontSize": 48, "bold": true, "color": "#1F2A44",
       "alignment": "MiddleCenter", "richText": false, "raycastTarget": false}]},
    {"name": "txtAddress", "components": [
      {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
       "anchoredPosition": [0, -310], "sizeDelta": [-120, 50]},
      {"type": "Text", "text": "", "fontSize": 26, "color": "#6B7894",
       "alignment": "MiddleCenter", "richText": false, "raycastTarget": false}]},
    {"name": "txtBody", "components": [
      {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
       "anchoredPosition": [0, -400], "sizeDelta": [-140, 900]},
      {"type": "Text", "text": "Loading...", "fontSize": 32, "color": "#1F2A44",
       "alignment": "UpperLeft", "richText": false, "raycastTarget": false}]},
    {"name": "links", "components": [
      {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
       "anchoredPosition": [0, 120], "sizeDelta": [760, 520]}]}
  ]
})";

constexpr const char* kLinkTemplate = R"({
  "name": "link",
  "components": [
    {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
     "anchoredPosition": [0, 0], "sizeDelta": [760, 100]},
    {"type": "Image", "sprite": "round_rect", "color": "#2D7FF9", "imageType": "Sliced"},
    {"type": "Button"}
  ],
  "children": [
    {"name": "txt", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, 0]},
      {"type": "Text", "text": "", "fontSize": 34, "bold": true, "color": "#FFFFFF",
       "alignment": "MiddleCenter", "richText": false, "raycastTarget": false}]}
  ]
})";

constexpr size_t kBodyColumns = 48;
constexpr size_t kBodyLines = 20;
// Link buttons are 100 high, so this step leaves a gap of 24. Four of them take 3 * 124 + 100 =
// 472, which fits the 520 height of "links"; check that sum when changing the step, the count or
// either template.
constexpr float kLinkStep = 124;
constexpr size_t kLinkButtons = 4;

class DesktopWebView : public WebViewBackend {
 public:
  explicit DesktopWebView(WebView& view) : view_(view) {}

  // An address with one of the view's own schemes becomes a message and leaves the current page,
  // address and generation untouched.
  void Load(const std::string& url) override {
    if (view_.IsOwnScheme(url)) {
      view_.ReportMessage(url);
      return;
    }
    url_ = url;
    // Each fetch gets its own number so that a late answer can't overwrite a newer page. If A is
    // loaded as 1 and B as 2, A's answer still carries 1 and is ignored.
    const uint64_t generation = ++generation_;
    SetTexts("", url, "Loading...");
    ClearLinks();
    HttpRequest req;
    req.url = url;
    req.timeoutSeconds = WebView::limits.timeoutSeconds;
    req.maxBytes = WebView::limits.maxBytes;
    req.maxRedirects = WebView::limits.maxRedirects;
    // The response may arrive after the view and this back-end are gone, so the callback holds a
    // weak handle to the view instead of `this` and reaches the back-end through it.
    Weak<WebView> weak(&view_);
    Http::Get().Send(std::move(req), [weak, generation](const HttpResponse& res) {
      WebView* v = weak.Get();
      if (!v || v->pendingDestroy()) return;
      // The cast holds because the factory in this build makes no other back-end type. The pointer
      // is null once OnDestroy has reset the back-end.
      auto* self = static_cast<DesktopWebView*>(v->backend());
      if (self && self->generation_ == generation) self->Arrived(res);
    });
  }

  // The transition arguments are ignored: the page appears at once.
  void Show(bool /*fade*/, WebViewEdge /*edge*/, float /*duration*/) override {
    if (GameObject* p = Page()) p->SetActive(true);
  }
  // Reads page_ directly rather than calling Page(), so hiding never builds a page.
  void Hide() override {
    if (page_.Get()) page_.Get()->SetActive(false);
  }
  std::string Url() const override { return url_; }

 private:
  void Arrived(const HttpResponse& res) {
    // A failed transfer is checked before the status and reported as -1, while a status of 400 or
    // more is reported under its own number. Both leave url_ at the requested address.
    if (!res.error.empty()) {
      SetTexts("", url_, "This page could not be loaded.");
      view_.ReportPageError(-1, res.error);
      return;
    }
    if (res.status >= 400) {
      SetTexts("", url_, "This page could not be loaded.");
      view_.ReportPageError(res.status, "HTTP status " + std::to_string(res.status));
      return;
    }
    // The final address replaces the requested one before the links are handled, because relative
    // links resolve against it after a redirect.
    url_ = res.finalUrl;
    const HtmlPage page = ReadHtml(res.body);
    SetTexts(page.title, url_, WrapText(page.text, kBodyColumns, kBodyLines));
    ClearLinks();
    GameObject* links = Page() ? Page()->Find("links") : nullptr;
    static const auto linkTemplate = Template::FromText(kLinkTemplate, "WebView/link");
    if (links && linkTemplate) {
      for (size_t i = 0; i < page.links.size() && i < kLinkButtons; ++i) {
        GameObject* btn = linkTemplate->Instantiate(links);
        if (!btn) break;
        // Offsets count up from the bottom, so the first link is topmost: index 0 sits at 3 * 124
        // = 372 and index 3 at 0. With fewer links the lower slots stay empty.
        if (auto* rt = btn->GetComponent<RectTransform>())
          rt->SetAnchoredPosition({0, static_cast<float>(kLinkButtons - 1 - i) * kLinkStep});
        if (auto* t = btn->GetComponentInChildren<Text>(true))
          t->SetText(page.links[i].text.empty() ? page.links[i].href : page.links[i].text);
        // Resolved now and captured by value, since url_ and the parsed page won't be the same
        // when the button is clicked. The click goes through WebView::Load, so a link with an own
        // scheme becomes a message.
        const std::string target = ResolveUrl(url_, page.links[i].href);
        Weak<WebView> weak(&view_);
        if (auto* b = btn->GetComponent<Button>())
          b->onClick.AddListener([weak, target] {
            if (WebView* v = weak.Get()) v->Load(target);
          });
      }
    }
    // Reported last, so the handler finds the new address, texts and links in place.
    view_.ReportPageFinished(res.status, url_);
  }

  // Builds the page under the view's object on first use and again if the weak handle has gone
  // empty. Load can come before Show, hence the active state taken from the view. The parsed
  // template is static and shared by all desktop views; null means that it could not be parsed or
  // instantiated.
  GameObject* Page() {
    if (!page_.Get()) {
      static const auto pageTemplate = Template::FromText(kPageTemplate, "WebView/Page");
      if (!pageTemplate) return nullptr;
      GameObject* p = pageTemplate->Instantiate(view_.gameObject());
      if (!p) return nullptr;
      p->SetActive(view_.shown());
      page_.Reset(p);
    }
    return page_.Get();
  }

  void SetTexts(const std::string& title, const std::string& address, const std::string& body) {
    GameObject* p = Page();
    if (!p) return;
    auto set = [p](const char* child, const std::string& s) {
      if (GameObject* o = p->Find(child))
        if (auto* t = o->GetComponent<Text>()) t->SetText(s);
    };
    set("txtTitle", title);
    set("txtAddress", address);
    set("txtBody", body);
  }

  void ClearLinks() {
    GameObject* links = Page() ? Page()->Find("links") : nullptr;
    if (!links) return;
    // Runs from the last child down, so the remaining indices stay valid even if a child leaves
    // the list during the loop.
    for (int i = links->transform().childCount() - 1; i >= 0; --i)
      GameObject::Destroy(links->transform().GetChild(i)->gameObject());
  }

  WebView& view_;
  std::string url_;
  uint64_t generation_ = 0;
  Weak<GameObject> page_;
};

}  // namespace

// The back-end keeps a plain reference to `view`, so it must not outlive it; WebView ensures this
// by owning it.
std::unique_ptr<WebViewBackend> MakeWebViewBackend(WebView& view) { return std::make_unique<DesktopWebView>(view); }

}  // namespace engine
#endif
