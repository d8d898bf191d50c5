// The web advertisement against a real loopback server: the target request, preloading, showing
// with its countdown and buttons, leaving the target site and coming back, failures of every kind;
// and the SDK layer's helpers around it (host part, time stamps, dates, JSON over HTTP).
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "engine/Application.h"
#include "engine/HtmlPage.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/PrefStore.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "sdk/CSExt.h"
#include "sdk/SimpleNetwork.h"
#include "sdk/WebAdFixture.h"

namespace {

using sdktest::TargetJson;
using Vuxa::LoadStatus;
using Vuxa::WebStatus;

// Tests membership only: order and repeats are ignored, so a check that needs the exact events
// compares the whole EventNames() list instead.
bool Has(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

// Adds nothing to the fixture; it only gives the advertisement tests a suite name of their own,
// apart from SimpleNetworkTest, which shares the same base.
class WebAdFlowTest : public sdktest::WebAdTest {};

TEST_F(WebAdFlowTest, ATargetWithCodeZeroIsKeptLoadedHiddenAndThenShown) {
  // Opened before the first frame, because the advertisement starts its target request by itself
  // as soon as frames run.
  engine::LogCapture log;
  ASSERT_TRUE(UntilReady());
  ASSERT_TRUE(web->curHei5);
  EXPECT_EQ(web->curHei5->url, base + "/page/home");
  EXPECT_FALSE(web->curHei5->outdated);
  EXPECT_EQ(log.Count("Webview extract target URL success"), 1);
  EXPECT_EQ(log.Count("Start Page Load"), 1);
  EXPECT_TRUE(log.Contains("[req] request=request0, url =" + base + "/target, body="));
  EXPECT_TRUE(log.Contains("[resp] request=request0, respCode=200, respData={\"err_code\":0"));
  EXPECT_TRUE(log.Contains("OnPageFinished: 200, " + base + "/page/home"));
  EXPECT_TRUE(Has(EventNames(), "WebviewEnterFinish"));
  // READY means loaded but still hidden; only ShowWeb makes the content active.
  EXPECT_FALSE(Showing());
  EXPECT_TRUE(Vuxa::WebAd::IsAdReady());

  bool closed = false, result = false;
  // The callback holds these locals by reference, so the advertisement has to be closed, as it is
  // below, before they go out of scope.
  Vuxa::WebAd::ShowWeb([&](bool shown) {
    closed = true;
    result = shown;
  });
  EXPECT_TRUE(Showing());
  EXPECT_EQ(web->webStatus, WebStatus::HOME);
  EXPECT_EQ(web->adShowCnt, 1);
  // Showing spends the target: outdated was false after loading and turns true here, although the
  // page is still on screen.
  EXPECT_TRUE(web->curHei5->outdated);
  EXPECT_TRUE(web->webView.Get()->shown());
  Step();
  EXPECT_TRUE(CloseShown());  // time 0: no countdown
  EXPECT_FALSE(HomeShown());
  auto names = EventNames();
  EXPECT_TRUE(Has(names, "WebviewEnter"));
  EXPECT_TRUE(Has(names, "WebviewHome"));

  // Emptied so that the exact comparison below sees the events of the close alone.
  sent.clear();
  web->btnClose.Get()->onClick.Invoke();
  EXPECT_TRUE(closed);
  EXPECT_TRUE(result);
  EXPECT_FALSE(Showing());
  EXPECT_EQ(web->webStatus, WebStatus::NONE);
  EXPECT_EQ(web->loadStatus, LoadStatus::NONE);
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"WebviewClose"}));
  // The next preload fetches a new target.
  ASSERT_TRUE(UntilReady());
}

TEST_F(WebAdFlowTest, ATargetWithTimeFiveShowsTheCloseButtonFiveSecondsAfterEntering) {
  // Replaced before any frame has run, so the first request already gets a time of 5 instead of
  // the fixture's 0.
  SetTarget(TargetJson(0, base + "/page/home", 5));
  ASSERT_TRUE(UntilReady());
  Vuxa::WebAd::ShowWeb(nullptr);
  // The two runs bracket the limit: at 4.9 s the countdown is still active, and at 4.9 + 0.2 = 5.1
  // s the close button has taken its place.
  RunFor(4.9);
  EXPECT_FALSE(CloseShown());
  EXPECT_FALSE(HomeShown());
  EXPECT_TRUE(web->countdownObj.Get()->activeSelf());
  RunFor(0.2);
  EXPECT_TRUE(CloseShown());
  EXPECT_FALSE(web->countdownObj.Get()->activeSelf());
}

TEST_F(WebAdFlowTest, FollowingALinkToAnotherHostSwitchesToOtherAndBackToHome) {
  ASSERT_TRUE(UntilReady());
  Vuxa::WebAd::ShowWeb(nullptr);
  Step();
  // The links stand in page order: in the fixture's home page child 0 is Offers, on the same host,
  // and child 1 is Partner, on "localhost".
  engine::GameObject* links = web->curWebObject.Get()->Find("Page/links");
  ASSERT_TRUE(links);
  ASSERT_EQ(links->transform().childCount(), 2);
  // A link on the same host keeps HOME.
  links->transform().GetChild(0)->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
  // Two frames, because a request sent in one frame is answered in the next.
  Step(2);
  EXPECT_EQ(web->webStatus, WebStatus::HOME);
  EXPECT_EQ(web->webView.Get()->Url(), base + "/page/offers");
  // Back home, then to the partner on "localhost".
  web->webView.Get()->Load(base + "/page/home");
  Step(2);
  sent.clear();
  engine::LogCapture log;
  // Looked up again, since two pages have loaded after the first lookup and the old pointer
  // belongs to an earlier one.
  links = web->curWebObject.Get()->Find("Page/links");
  links->transform().GetChild(1)->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
  Step();
  EXPECT_EQ(web->webStatus, WebStatus::OTHER);
  EXPECT_TRUE(HomeShown());
  EXPECT_FALSE(CloseShown());
  // The logged host keeps its port, as GetBaseAddr does; the number 1 in the text marks leaving
  // the target site, and the 2 further down marks the return.
  EXPECT_EQ(log.Count("CurrentURL1 Changed: localhost:" + std::to_string(server->port())), 1);
  EXPECT_TRUE(Has(EventNames(), "WebviewEnterAd"));
  // Home reloads the target page; the frame check returns to HOME.
  web->btnHome.Get()->onClick.Invoke();
  Step(2);
  EXPECT_EQ(web->webStatus, WebStatus::HOME);
  EXPECT_TRUE(CloseShown());
  EXPECT_FALSE(HomeShown());
  EXPECT_EQ(log.Count("CurrentURL2 Changed: 127.0.0.1:" + std::to_string(server->port())), 1);
  auto names = EventNames();
  EXPECT_TRUE(Has(names, "WebviewLeaveAd"));
  EXPECT_TRUE(Has(names, "WebviewHome"));
}

TEST_F(WebAdFlowTest, TheFourthShowFindsNothingReadyAndReportsNotFill) {
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(UntilReady()) << i;
    Vuxa::WebAd::ShowWeb(nullptr);
    Step();
    web->CloseWeb();
  }
  ASSERT_TRUE(UntilReady());
  // A loaded page is not enough: loadStatus is READY here, yet with three shows counted in
  // adShowCnt the advertisement no longer reports itself ready.
  EXPECT_FALSE(Vuxa::WebAd::IsAdReady());
  sent.clear();
  // Starts as true, so only a callback that really ran with false can satisfy the check below.
  bool reported = true;
  Vuxa::WebAd::ShowWeb([&](bool shown) { reported = shown; });
  EXPECT_FALSE(reported);
  EXPECT_FALSE(Showing());
  EXPECT_EQ(web->adShowCnt, 3);
  ASSERT_EQ(Events().size(), 1u);
  // Events() fills in -1 when "elapse" is absent, so the 0.0 shows that the event did carry the
  // value.
  EXPECT_EQ(Events()[0], std::make_pair(std::string("WebviewNotFill"), 0.0));
}

TEST_F(WebAdFlowTest, APageErrorBeforeShowingDropsBackToNoneAndWhileShowingOffersOnlyClose) {
  // The server has no route for this page, so the target answer itself is good and the failure
  // comes later, from the page load.
  SetTarget(TargetJson(0, base + "/page/missing", 5));
  engine::LogCapture log;
  // Waits for the log line and not for loadStatus, because NONE is also the status between a close
  // and the next preload and would not prove that a load had failed.
  EXPECT_TRUE(StepUntil([&] { return log.Contains("OnPageErrorReceived: 404, "); }));
  EXPECT_EQ(web->loadStatus, LoadStatus::NONE);
  EXPECT_TRUE(Has(EventNames(), "WebviewError"));
  EXPECT_FALSE(Vuxa::WebAd::IsAdReady());

  // Now a page that loads, then fails while showing (the reload of home hits a missing page).
  SetTarget(TargetJson(0, base + "/page/home", 5));
  // Drops the kept target, which points at the missing page, so that the next preload asks the
  // server again and gets the new address.
  web->curHei5.reset();
  ASSERT_TRUE(UntilReady());
  Vuxa::WebAd::ShowWeb(nullptr);
  Step();
  // Only a frame into the five-second countdown the button is still hidden, so its appearance
  // below is the work of the page error and not of the elapsed time.
  EXPECT_FALSE(CloseShown());
  web->webView.Get()->Load(base + "/page/missing");
  Step(2);
  EXPECT_TRUE(web->needQuite);
  EXPECT_TRUE(CloseShown());
  EXPECT_FALSE(HomeShown());
  EXPECT_FALSE(web->countdownObj.Get()->activeSelf());
}

TEST_F(WebAdFlowTest, AnErrorAnswerIsAFailedTargetWithItsMessage) {
  // The HTTP answer is an ordinary 200; the failure is read from err_code in the body, and err_msg
  // becomes the logged text.
  SetTarget(TargetJson(3, "", 0, "no campaign"));
  engine::LogCapture log;
  Step(2);
  EXPECT_FALSE(web->curHei5);
  EXPECT_FALSE(web->hei5Loading);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "WebviewError: no campaign"), 1);
  ASSERT_FALSE(Events().empty());
  EXPECT_EQ(Events()[0], std::make_pair(std::string("WebviewTargetURLFailed"), 0.0));
}

TEST_F(WebAdFlowTest, AStoppedServerGivesTheNetworkErrorAnswer) {
  // With nothing listening there is no HTTP status at all: the response is logged with code 0 and
  // empty data, then takes the same failed-target path as an error answer.
  server->Stop();
  engine::LogCapture log;
  Step(2);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "WebviewError: network error"), 1);
  EXPECT_TRUE(log.Contains("[resp] request=request0, respCode=0, respData=, error="));
  EXPECT_TRUE(Has(EventNames(), "WebviewTargetURLFailed"));
  EXPECT_FALSE(web->curHei5);
}

// Bad answers and bad pages: each is a logged failure and nothing is ever shown.
TEST_F(WebAdFlowTest, BadTargetsAndBadPagesAreLoggedFailuresAndNothingShows) {
  // Has to outlive the loop: its destructor closes the socket, after which a connection would be
  // refused instead of left waiting.
  sdktest::SilentServer silent;
  const std::string silentUrl = "http://127.0.0.1:" + std::to_string(silent.port()) + "/";
  // Keeps the silent server case short. SetUp puts the limits back to their defaults, so the value
  // does not reach the next test of this fixture.
  engine::WebView::limits.timeoutSeconds = 0.3;
  struct Case {
    const char* name;
    std::string target;
    const char* logged;
  };
  // The first five cases fail on the target answer, before any page is requested. The last three
  // have an acceptable address and fail in the web view, hence the code -1. The 10 000 character
  // address begins with http and is still refused, under the same message as a wrong scheme.
  const std::vector<Case> cases = {
      {"not JSON", "<html>oops</html>", "WebviewError: target answer is unreadable"},
      {"empty url", TargetJson(0, "", 0), "WebviewError: target address is not an http or https address"},
      {"javascript", TargetJson(0, "javascript:alert(1)", 0),
       "WebviewError: target address is not an http or https address"},
      {"file", TargetJson(0, "file:///etc/passwd", 0), "WebviewError: target address is not an http or https address"},
      {"10 000 characters", TargetJson(0, base + "/page/" + std::string(10000, 'a'), 0),
       "WebviewError: target address is not an http or https address"},
      {"50 MB page", TargetJson(0, base + "/big", 0), "OnPageErrorReceived: -1, answer larger than"},
      {"silent server", TargetJson(0, silentUrl, 0), "OnPageErrorReceived: -1, "},
      {"redirect loop", TargetJson(0, base + "/loop", 0), "OnPageErrorReceived: -1, too many redirects"},
  };
  for (const auto& c : cases) {
    // Each round starts with no kept target, no load status and no load time pending, so the
    // failure of the previous case cannot delay or answer for this one.
    SetTarget(c.target);
    web->curHei5.reset();
    web->loadStatus = LoadStatus::NONE;
    web->nextLoadTime = 0;
    // A new capture for each round, because several cases expect the same message and an older
    // line would end the wait at once.
    engine::LogCapture log;
    EXPECT_TRUE(StepUntil([&] { return log.Contains(c.logged); })) << c.name;
    EXPECT_NE(web->loadStatus, LoadStatus::READY) << c.name;
    EXPECT_FALSE(Vuxa::WebAd::IsAdReady()) << c.name;
    Vuxa::WebAd::ShowWeb(nullptr);
    EXPECT_FALSE(Showing()) << c.name;
  }
}

// The client speaks TLS: an https address reaches the server and fails in the handshake (the test
// server speaks plain HTTP), where an address of any other scheme is never sent at all.
TEST_F(WebAdFlowTest, HttpsAddressesAreSentOverTls) {
  engine::HttpRequest req;
  req.url = "https://127.0.0.1:" + std::to_string(server->port()) + "/target";
  req.timeoutSeconds = 2;
  EXPECT_EQ(engine::Http::Perform(req).error, "SSLConnection");
  req.url = "ftp://127.0.0.1/x";
  EXPECT_EQ(engine::Http::Perform(req).error, "unsupported address (only http and https are loaded)");
  req.url = base + "/target";
  // The same request object succeeds over plain http, which shows that the server was up and that
  // the two errors above come from the scheme.
  EXPECT_TRUE(engine::Http::Perform(req).ok());
}

TEST_F(WebAdFlowTest, CloseWebAndTestWebButtons) {
  ASSERT_TRUE(UntilReady());
  // The Button goes on before TestWeb, so it is already there for the component that reacts to its
  // click; no frame is needed between adding them and clicking.
  engine::GameObject* btn = engine::GameObject::Create("btn");
  btn->AddComponent<engine::Button>();
  btn->AddComponent<Vuxa::TestWeb>();
  engine::LogCapture log;
  btn->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_TRUE(Showing());
  web->CloseWeb();
  EXPECT_EQ(log.Count("CCCCCCCCCCCCCCCCCC"), 1);

  ASSERT_TRUE(UntilReady());
  engine::GameObject* closer = engine::GameObject::Create("closer");
  closer->AddComponent<engine::Button>();
  closer->AddComponent<Vuxa::CloseWeb>();
  // Here the page is loaded but was never shown; closing removes its object all the same, and the
  // weak reference reads as null a frame later.
  closer->GetComponent<engine::Button>()->onClick.Invoke();
  Step();
  EXPECT_FALSE(web->curWebObject.Get());
}

TEST(WebAdHelpers, HostPartOfAnAddress) {
  struct Case {
    const char* address;
    const char* host;
  } cases[] = {
      {"", ""},
      {"https://ads.example.com/landing/page?x=1", "ads.example.com"},
      {"http://hosts.example.net", "hosts.example.net"},
      {"http://127.0.0.1:8080/a", "127.0.0.1:8080"},
      {"ads.example.com/x", "ads.example.com"},
  };
  for (const auto& c : cases) EXPECT_EQ(Vuxa::WebAd::GetBaseAddr(c.address), c.host) << c.address;
}

TEST(WebAdHelpers, PagesAreReadForTitleTextAndLinksWithoutScripts) {
  // The script and the comment each hold an anchor that must not count, which leaves "/n" as the
  // only link.
  const auto page = engine::ReadHtml(
      "<html><head><title>A &amp; B</title><script>var t = '<a href=\"x\">no</a>';</script></head>"
      "<body><!-- <a href='c'>hidden</a> --><p>One  two</p><p>Three</p><a href='/n'>Next</a></body></html>");
  EXPECT_EQ(page.title, "A & B");
  EXPECT_EQ(page.text, "One two\nThree");
  // Width 4 and at most 2 lines: the third word does not fit, so it is dropped and the last line
  // ends in dots.
  EXPECT_EQ(engine::WrapText("aaaa bbbb cccc", 4, 2), "aaaa\nbbbb...");
  ASSERT_EQ(page.links.size(), 1u);
  EXPECT_EQ(page.links[0].href, "/n");
  // A leading slash replaces the whole path and drops the query, a bare name replaces only the
  // last segment (/a/b becomes /a/c), and a double slash keeps nothing but the scheme.
  EXPECT_EQ(engine::ResolveUrl("http://h:1/a/b?q", "/n"), "http://h:1/n");
  EXPECT_EQ(engine::ResolveUrl("http://h:1/a/b", "c"), "http://h:1/a/c");
  EXPECT_EQ(engine::ResolveUrl("https://h/a", "//o/p"), "https://o/p");
  EXPECT_FALSE(engine::ParseHttpUrl("ftp://h/x"));
  EXPECT_FALSE(engine::ParseHttpUrl("http://user@h/x"));
  EXPECT_TRUE(engine::ParseHttpUrl("HTTPS://H:8443"));
}

class CSExtTest : public zrtest::EngineTest {};

TEST_F(CSExtTest, RandUUIDIsTheTimeStampAHyphenAndADraw) {
  const std::string id = Vuxa::CSExt::RandUUID();
  std::smatch m;
  ASSERT_TRUE(std::regex_match(id, m, std::regex("(\\d+)-(\\d+)"))) << id;
  // Read as a 64-bit number, since a time stamp in milliseconds does not fit an int; the test
  // clock makes it an exact value.
  EXPECT_EQ(std::stoll(m[1]), zrtest::kTestNowMs);
  const int draw = std::stoi(m[2]);
  EXPECT_GE(draw, 1);
  EXPECT_LT(draw, 100000);
  // The draw comes from the engine generator: the same seed gives the same id.
  engine::Random::Seed(42);
  const std::string a = Vuxa::CSExt::RandUUID();
  engine::Random::Seed(42);
  EXPECT_EQ(Vuxa::CSExt::RandUUID(), a);
}

TEST_F(CSExtTest, RandomRangesAndLocalDates) {
  for (int i = 0; i < 200; ++i) {
    // The upper bound is excluded, so 5 must not appear. The 64-bit range starts at 2^40, where a
    // draw cut to 32 bits would come out as 0 or 1 and fail.
    const int v = Vuxa::CSExt::Rand(3, 5);
    EXPECT_TRUE(v == 3 || v == 4);
    const int64_t w = Vuxa::CSExt::Rand(int64_t{1} << 40, (int64_t{1} << 40) + 2);
    EXPECT_TRUE(w == (int64_t{1} << 40) || w == (int64_t{1} << 40) + 1);
    const float f = Vuxa::CSExt::Rand(0.5f, 1.0f);
    EXPECT_GE(f, 0.5f);
    EXPECT_LT(f, 1.0f);
  }
  // An empty range returns its bound.
  EXPECT_EQ(Vuxa::CSExt::Rand(7, 7), 7);
  // The formatting uses local time, so the zone is fixed before the calls; tzset makes the C
  // library read the variable again.
  setenv("TZ", "UTC", 1);
  tzset();
  // 1609459200 is midnight on 1 January 2021 in UTC. Adding 3723 s, which is 3600 + 2 * 60 + 3,
  // gives 01:02:03.
  EXPECT_EQ(Vuxa::CSExt::ToDateTimeMs(1609459200000, "dd/MM/yyyy"), "01/01/2021");
  EXPECT_EQ(Vuxa::CSExt::ToDateTime(1609459200 + 3723, "yyyy-MM-dd HH:mm:ss"), "2021-01-01 01:02:03");
  // Single letters print without padding, quoted text is copied as it stands, and fff takes the
  // 123 ms left over.
  EXPECT_EQ(Vuxa::CSExt::ToDateTimeMs(1609459200123, "H:m:s.fff 'at' d/M/yy"), "0:0:0.123 at 1/1/21");
  EXPECT_EQ(Vuxa::CSExt::GetLocalTimestamp(), zrtest::kTestNowMs);
}

TEST_F(CSExtTest, TheDeviceIdentifierIsDrawnOnceAndKept) {
  const std::string id = Vuxa::SimpleNetwork::GetDeviceID();
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;
  EXPECT_EQ(Vuxa::SimpleNetwork::GetDeviceID(), id);
  // A stored value that is not a well-formed identifier is not handed back.
  engine::Prefs().SetString(engine::Application::kDeviceIdKey, "not an id");
  EXPECT_NE(Vuxa::SimpleNetwork::GetDeviceID(), "not an id");
}

// Serves as both request and answer: Fields names each member once for whatever visitor it is
// given, and S can be const or not, so one list does for writing and reading.
struct Pong {
  int code = 0;
  std::string echo;
  template <class S, class V>
  static void Fields(S& s, V&& v) {
    v("code", s.code);
    v("echo", s.echo);
  }
};

class SimpleNetworkTest : public sdktest::WebAdTest {};

TEST_F(SimpleNetworkTest, PostsJsonWithTheGameIdsAndReadsTheAnswerTypeOrNone) {
  // Shared pointers, copied into the handler, because it runs on a server thread; the mutex guards
  // the list between that thread and the test.
  auto bodies = std::make_shared<std::vector<std::string>>();
  auto mutex = std::make_shared<std::mutex>();
  engine::LocalHttpServer api;
  api.Post("/api/ping", [bodies, mutex](const engine::ServedRequest& req) {
    std::lock_guard lock(*mutex);
    bodies->push_back(req.body);
    return engine::ServedReply{200, R"({"code":7,"echo":"hi"})", "application/json", {}};
  });
  ASSERT_TRUE(api.Start());
  auto* net = Vuxa::SimpleNetwork::Instance();
  // Ends in a slash because the call name is appended to it: "ping" becomes /api/ping.
  net->officialUrl = "http://127.0.0.1:" + std::to_string(api.port()) + "/api/";
  // The outer optional tells whether the callback has run, the inner one whether an answer could
  // be read; a failed call therefore ends the wait with an empty inner value.
  std::optional<std::optional<Pong>> got;
  Vuxa::ParamTable data;
  data.Set("level", 3);
  net->SendHttp<Pong>("ping", data, [&](std::optional<Pong> p) { got = p; });
  ASSERT_TRUE(StepUntil([&] { return got.has_value(); }));
  ASSERT_TRUE(*got);
  EXPECT_EQ((*got)->code, 7);
  EXPECT_EQ((*got)->echo, "hi");
  {
    std::lock_guard lock(*mutex);
    ASSERT_EQ(bodies->size(), 1u);
    // The table's own entry comes first and the two game ids are added after it.
    EXPECT_EQ(bodies->at(0), R"({"level":3,"game_id":"Zanbury Rails","pn":"com.zanbury.rails"})");
  }
  // The record form goes unchanged; an unknown path (404) and a stopped server give none.
  got.reset();
  net->SendHttp<Pong>("nothing", Pong{1, "x"}, [&](std::optional<Pong> p) { got = p; });
  ASSERT_TRUE(StepUntil([&] { return got.has_value(); }));
  EXPECT_FALSE(*got);
  // The same "ping" succeeded above, so the empty answer now can only come from the stopped
  // server, unlike the unknown path before it.
  api.Stop();
  got.reset();
  net->SendHttp<Pong>("ping", Pong{1, "x"}, [&](std::optional<Pong> p) { got = p; });
  ASSERT_TRUE(StepUntil([&] { return got.has_value(); }));
  EXPECT_FALSE(*got);
}

}  // namespace
