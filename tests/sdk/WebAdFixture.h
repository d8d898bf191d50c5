#pragma once
// A web advertisement built from its prefab, talking to a loopback advertisement server that the
// test starts (127.0.0.1, an ephemeral port; never any other address). HTTP answers are pumped
// in lockstep: the answer to a request sent in one frame arrives in the next.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/Http.h"
#include "engine/HttpServer.h"
#include "engine/Template.h"
#include "engine/WebView.h"
#include "sdk/SDKJson.h"
#include "sdk/SdkFixture.h"
#include "sdk/WebAd.h"

namespace sdktest {

// What the test server answers; set by the test, read by the server thread.
struct ServedPages {
  std::mutex mutex;
  std::string target;
  std::map<std::string, std::string> pages;
  std::string Target() {
    std::lock_guard lock(mutex);
    return target;
  }
  std::string Page(const std::string& name) {
    std::lock_guard lock(mutex);
    auto it = pages.find(name);
    return it == pages.end() ? std::string() : it->second;
  }
};

// A socket that accepts connections (through the kernel's backlog) and never answers.
class SilentServer {
 public:
  SilentServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 8);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~SilentServer() { ::close(fd_); }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

inline std::string TargetJson(int code, const std::string& url, double time, const std::string& msg = "") {
  Vuxa::OrderedJson j = Vuxa::OrderedJson::object();
  j["err_code"] = code;
  j["err_msg"] = msg;
  j["url"] = url;
  j["time"] = time;
  return Vuxa::DumpJson(j);
}

class WebAdTest : public SdkChannelTest {
 protected:
  void SetUp() override {
    SdkChannelTest::SetUp();
    engine::Http::Get().Reset();
    engine::Http::Get().lockstep = true;
    engine::WebView::limits = {};
    served = std::make_shared<ServedPages>();
    server = std::make_unique<engine::LocalHttpServer>();
    auto pages = served;
    server->Get("/target", [pages](const engine::ServedRequest&) {
      return engine::ServedReply{200, pages->Target(), "application/json", {}};
    });
    for (const char* name : {"home", "offers", "other"}) {
      server->Get(std::string("/page/") + name, [pages, name](const engine::ServedRequest&) {
        std::string body = pages->Page(name);
        return engine::ServedReply{body.empty() ? 404 : 200, body, "text/html", {}};
      });
    }
    server->Get("/loop", [](const engine::ServedRequest&) {
      return engine::ServedReply{302, "", "text/plain", {{"Location", "/loop"}}};
    });
    server->Get("/big", [](const engine::ServedRequest&) {
      return engine::ServedReply{200, std::string(50u << 20, 'x'), "text/html", {}};
    });
    ASSERT_TRUE(server->Start());
    const std::string port = std::to_string(server->port());
    base = "http://127.0.0.1:" + port;
    otherBase = "http://localhost:" + port;
    {
      std::lock_guard lock(served->mutex);
      served->pages["home"] =
          "<html><head><title>Home</title></head><body><p>Welcome</p>"
          "<a href=\"/page/offers\">Offers</a><a href=\"" +
          otherBase + "/page/other\">Partner</a></body></html>";
      served->pages["offers"] =
          "<html><head><title>Offers</title></head><body><a href=\"/page/home\">Back</a></body></html>";
      served->pages["other"] = "<html><head><title>Partner</title></head><body><a href=\"" + base +
                               "/page/home\">Home</a></body></html>";
      served->target = TargetJson(0, base + "/page/home", 0);
    }
    auto t = engine::Template::Load("Vuxa/Prefab/WebAd");
    ASSERT_TRUE(t);
    webObj = t->Instantiate(nullptr);
    web = webObj->GetComponent<Vuxa::WebAd>();
    ASSERT_TRUE(web);
    web->url = base + "/target";
    web->requestTimeout = 2;
  }
  void TearDown() override {
    engine::Http::Get().Reset();
    server.reset();
    SdkChannelTest::TearDown();
  }
  void SetTarget(const std::string& text) {
    std::lock_guard lock(served->mutex);
    served->target = text;
  }
  // Runs frames until `done` holds: at least `frames` of them, and on a loaded machine on until the
  // loopback server's answers (which come on worker threads, in real time) have had 30 s to arrive.
  template <class Pred>
  bool StepUntil(Pred done, int frames = 300) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0;; ++i) {
      if (done()) return true;
      if (i >= frames) {
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(30)) break;
        std::this_thread::yield();
      }
      Step();
    }
    return done();
  }
  bool UntilReady() {
    return StepUntil([this] { return web->loadStatus == Vuxa::LoadStatus::READY; });
  }
  // The analytics events sent so far: name and "elapse".
  std::vector<std::pair<std::string, double>> Events() const {
    std::vector<std::pair<std::string, double>> out;
    for (const auto& c : sent) {
      if (c.api != "analysisCustomLog") continue;
      auto j = nlohmann::json::parse(c.params, nullptr, false);
      if (j.is_discarded()) continue;
      out.emplace_back(j.value("logEventName", ""), j["param"].value("elapse", -1.0));
    }
    return out;
  }
  std::vector<std::string> EventNames() const {
    std::vector<std::string> out;
    for (const auto& [name, elapse] : Events()) out.push_back(name);
    return out;
  }
  bool Shown(engine::Weak<engine::Button>& b) const { return b.Get() && b.Get()->gameObject()->activeInHierarchy(); }
  bool CloseShown() { return Shown(web->btnClose); }
  bool HomeShown() { return Shown(web->btnHome); }
  bool Showing() const { return web->content.Get() && web->content.Get()->activeSelf(); }

  std::shared_ptr<ServedPages> served;
  std::unique_ptr<engine::LocalHttpServer> server;
  std::string base, otherBase;
  engine::GameObject* webObj = nullptr;
  Vuxa::WebAd* web = nullptr;
};

}  // namespace sdktest
