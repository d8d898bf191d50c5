/*
 * Fetches http and https addresses on worker threads and delivers the answers on the thread that
 * pumps. Send() starts one thread per request; it runs Perform(), which follows redirects itself,
 * and queues the result with its callback. Pump(), hooked into the engine's PreUpdate stage by
 * Attach(), takes the queue, joins ended threads and runs the callbacks. mutex_ guards the worker
 * list, the queue, the in-flight count and the finished flags, and is not held while a callback
 * runs or a thread is joined.
 */
#include "engine/Http.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "engine/Engine.h"
#include "engine/HttpLib.h"
#include "engine/Log.h"

namespace engine {
namespace {

// Addresses longer than this are refused outright: no server we talk to needs one.
constexpr size_t kMaxUrlLength = 4096;

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

void SplitSeconds(double seconds, time_t& sec, time_t& usec) {
  // The lower limit keeps a zero or negative timeout from becoming 0; 2.5 splits into 2 s and
  // 500000 us.
  seconds = std::clamp(seconds, 0.001, 3600.0);
  sec = static_cast<time_t>(seconds);
  usec = static_cast<time_t>((seconds - static_cast<double>(sec)) * 1e6);
}

}  // namespace

std::string UrlParts::Origin() const {
  const bool defaultPort = (scheme == "http" && port == 80) || (scheme == "https" && port == 443);
  return scheme + "://" + host + (defaultPort ? "" : fmt::format(":{}", port));
}

std::optional<UrlParts> ParseHttpUrl(const std::string& url) {
  if (url.empty() || url.size() > kMaxUrlLength) return std::nullopt;
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7f) return std::nullopt;
  const size_t sep = url.find("://");
  if (sep == std::string::npos) return std::nullopt;
  UrlParts p;
  p.scheme = Lower(url.substr(0, sep));
  if (p.scheme != "http" && p.scheme != "https") return std::nullopt;
  const size_t hostStart = sep + 3;
  const size_t pathStart = url.find_first_of("/?#", hostStart);
  std::string hostPort = url.substr(hostStart,
                                    pathStart == std::string::npos ? std::string::npos : pathStart - hostStart);
  if (hostPort.find('@') != std::string::npos) return std::nullopt;  // no credentials in addresses
  p.port = p.scheme == "https" ? 443 : 80;
  if (const size_t colon = hostPort.rfind(':'); colon != std::string::npos && hostPort.find(']') == std::string::npos) {
    const std::string digits = hostPort.substr(colon + 1);
    // At most five digits, so stoi() cannot overflow before the range check.
    if (digits.empty() || digits.size() > 5 || !std::all_of(digits.begin(), digits.end(), ::isdigit))
      return std::nullopt;
    p.port = std::stoi(digits);
    if (p.port <= 0 || p.port > 65535) return std::nullopt;
    hostPort.resize(colon);
  }
  if (hostPort.empty()) return std::nullopt;
  p.host = Lower(hostPort);
  p.path = pathStart == std::string::npos ? "/" : url.substr(pathStart);
  if (p.path[0] != '/') p.path = "/" + p.path;
  if (const size_t hash = p.path.find('#'); hash != std::string::npos) p.path.resize(hash);
  return p;
}

std::string ResolveUrl(const std::string& base, const std::string& ref) {
  if (ref.empty()) return base;
  const size_t colon = ref.find(':');
  const size_t slash = ref.find('/');
  // In "/go?u=a:b" the slash comes before the colon, so that one is taken as relative.
  if (colon != std::string::npos && (slash == std::string::npos || colon < slash)) return ref;  // has a scheme
  auto b = ParseHttpUrl(base);
  if (!b) return ref;
  if (ref.rfind("//", 0) == 0) return b->scheme + ":" + ref;
  if (ref[0] == '/') return b->Origin() + ref;
  if (ref[0] == '#') return base;
  std::string dir = b->path.substr(0, b->path.find('?'));
  // Base path "/a/b?x=1" gives "/a/", so "c" resolves to "/a/c". Cutting the query first keeps a
  // slash inside it out of the search.
  dir = dir.substr(0, dir.rfind('/') + 1);
  if (ref[0] == '?') return b->Origin() + b->path.substr(0, b->path.find('?')) + ref;
  return b->Origin() + dir + ref;
}

// Never destroyed: components still send while the engine tears its scene down at process exit.
union HttpStorage {
  // A union does not destroy its members by itself, so the empty destructor leaves this one alive.
  Http http;
  HttpStorage() : http() {}
  ~HttpStorage() {}
};

Http& Http::Get() {
  static HttpStorage storage;
  return storage.http;
}

Http::~Http() { Reset(); }

HttpResponse Http::Perform(const HttpRequest& request) {
  HttpResponse out;
  std::string url = request.url;
  for (int hop = 0;; ++hop) {
    out.finalUrl = url;
    std::optional<UrlParts> parts = ParseHttpUrl(url);
    if (!parts) {
      out.status = 0;
      out.body.clear();
      out.error = "unsupported address (only http and https are loaded)";
      return out;
    }
    httplib::Client cli(parts->Origin());
    time_t sec = 0, usec = 0;
    SplitSeconds(request.timeoutSeconds, sec, usec);
    cli.set_connection_timeout(sec, usec);
    cli.set_read_timeout(sec, usec);
    cli.set_write_timeout(sec, usec);
    // The loop follows redirects instead, so that it can count them and put each new address
    // through ParseHttpUrl().
    cli.set_follow_location(false);
    cli.enable_server_certificate_verification(true);

    httplib::Request req;
    // A redirected POST goes on as a GET without its body.
    req.method = hop == 0 ? request.method : "GET";
    req.path = parts->path;
    for (const auto& [k, v] : request.headers) req.headers.emplace(k, v);
    if (req.method == "POST") req.body = request.body;
    std::string body;
    bool tooBig = false;
    req.content_receiver = [&](const char* data, size_t len, uint64_t, uint64_t) {
      if (body.size() + len > request.maxBytes) {
        tooBig = true;
        return false;
      }
      body.append(data, len);
      return true;
    };
    httplib::Response res;
    httplib::Error err = httplib::Error::Success;
    const bool sent = cli.send(req, res, err);
    out.status = res.status > 0 ? res.status : 0;
    // Comes before the check of `sent`: refusing data makes the send fail too, and the generic
    // error would hide this reason.
    if (tooBig) {
      out.body.clear();
      out.error = "answer larger than " + std::to_string(request.maxBytes) + " bytes";
      return out;
    }
    if (!sent) {
      out.status = 0;
      out.body.clear();
      out.error = httplib::to_string(err);
      return out;
    }
    if (res.status >= 300 && res.status < 400 && res.has_header("Location")) {
      // With maxRedirects 3, hops 0 to 2 may redirect and a redirect at hop 3 fails.
      if (hop >= request.maxRedirects) {
        out.body.clear();
        out.error = "too many redirects (more than " + std::to_string(request.maxRedirects) + ")";
        return out;
      }
      url = ResolveUrl(url, res.get_header_value("Location"));
      continue;
    }
    out.body = std::move(body);
    out.error.clear();
    return out;
  }
}

void Http::Send(HttpRequest request, Callback cb) {
  auto finished = std::make_shared<bool>(false);
  // Held until the entry is stored, so the new thread cannot report its result before the list
  // knows it.
  std::lock_guard lock(mutex_);
  ++inFlight_;
  workers_.emplace_back(std::thread([this, request = std::move(request), cb = std::move(cb), finished]() mutable {
                          HttpResponse res = Perform(request);
                          std::lock_guard inner(mutex_);
                          done_.push_back({std::move(res), std::move(cb)});
                          *finished = true;
                          arrived_.notify_all();
                        }),
                        finished);
}

void Http::JoinFinished() {
  std::vector<std::thread> ended;
  {
    std::lock_guard lock(mutex_);
    for (auto it = workers_.begin(); it != workers_.end();) {
      // The flag was set under the lock the worker has since released, so the join below waits
      // only for the thread's last steps.
      if (*it->second) {
        ended.push_back(std::move(it->first));
        it = workers_.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& t : ended) t.join();
}

size_t Http::Pump() {
  {
    std::unique_lock lock(mutex_);
    // Waits until each request sent has its answer queued; inFlight_ drops only in the loop below,
    // so it still counts queued ones.
    if (lockstep) arrived_.wait(lock, [this] { return done_.size() >= inFlight_; });
    // The usual frame: nothing arrived and nothing to join, without a deque made and dropped.
    if (done_.empty() && workers_.empty()) return 0;
  }
  std::deque<Done> batch;
  {
    std::unique_lock lock(mutex_);
    if (lockstep) arrived_.wait(lock, [this] { return done_.size() >= inFlight_; });
    // Taking the whole batch at once lets callbacks send new requests; those answers wait for a
    // later Pump().
    batch.swap(done_);
  }
  JoinFinished();
  for (auto& d : batch) {
    {
      std::lock_guard lock(mutex_);
      // Counted down before the callback, which therefore no longer finds its own request in
      // InFlight().
      --inFlight_;
    }
    if (d.cb) d.cb(d.response);
  }
  return batch.size();
}

size_t Http::InFlight() const {
  std::lock_guard lock(mutex_);
  return inFlight_;
}

void Http::Attach() {
  Engine& eng = Engine::Get();
  // A second Attach() would otherwise pump twice a frame; 0 means not attached, as the engine's
  // ids start at 1.
  if (systemId_) eng.RemoveSystem(systemId_);
  systemId_ = eng.AddSystem(FrameStage::PreUpdate, [this] { Pump(); });
}

void Http::Detach() {
  if (systemId_) Engine::Get().RemoveSystem(systemId_);
  systemId_ = 0;
}

void Http::Reset() {
  Detach();
  std::vector<std::pair<std::thread, std::shared_ptr<bool>>> all;
  {
    std::lock_guard lock(mutex_);
    all.swap(workers_);
  }
  // Joined without the lock, which the workers need to queue their results. This waits for running
  // transfers, and their results are then dropped without calling back.
  for (auto& w : all) w.first.join();
  std::lock_guard lock(mutex_);
  done_.clear();
  inFlight_ = 0;
}

}  // namespace engine
