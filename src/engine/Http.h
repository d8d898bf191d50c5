#pragma once
// HTTP(S) requests off the main thread. `Send` hands a request to a worker thread; its answer is
// queued and delivered to the callback on the main thread by `Pump` (a PreUpdate system once
// `Attach`ed), so game code never sees another thread. Only "http" and "https" addresses are
// sent; anything else is answered at once (on the next pump) with an error. Redirects are
// followed by hand up to `maxRedirects`, a body above `maxBytes` ends the transfer, and each
// connection, read and write waits at most `timeoutSeconds`.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {

struct HttpRequest {
  std::string method = "GET";  // "GET" or "POST"
  std::string url;
  std::string body;
  std::map<std::string, std::string> headers;
  double timeoutSeconds = 10;
  size_t maxBytes = 4u << 20;
  int maxRedirects = 5;
};

struct HttpResponse {
  int status = 0;  // the last HTTP status; 0 when no answer came
  std::string body;
  std::string error;     // empty on a transfer that completed (whatever its status)
  std::string finalUrl;  // the address the answer came from, after redirects
  bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

// The parts of an "http"/"https" address; none for anything else.
struct UrlParts {
  std::string scheme;  // "http" or "https"
  std::string host;
  int port = 0;
  std::string path;            // starts with "/"; includes the query
  std::string Origin() const;  // scheme://host[:port]
};
std::optional<UrlParts> ParseHttpUrl(const std::string& url);
// `ref` (absolute, root-relative or relative) resolved against the page address `base`.
std::string ResolveUrl(const std::string& base, const std::string& ref);

class Http {
 public:
  using Callback = std::function<void(const HttpResponse&)>;
  static Http& Get();

  // Any thread may call it; the callback always runs on the main thread, from Pump.
  void Send(HttpRequest request, Callback cb);
  // Blocking form used by the workers (and by nothing on the main thread).
  static HttpResponse Perform(const HttpRequest& request);

  // Main thread: runs the callbacks of every answer that arrived before this call. In lockstep it
  // first waits for every request in flight (each bounded by its own time-out), so an answer
  // always arrives on the frame after its request and a seeded headless run repeats exactly;
  // the windowed and real-time game turn lockstep off and never wait.
  size_t Pump();
  bool lockstep = true;
  // Requests sent and not yet handed to their callback.
  size_t InFlight() const;
  void Attach();
  void Detach();
  // Waits for every worker and drops undelivered answers (tests, shutdown).
  void Reset();

  ~Http();

 private:
  friend union HttpStorage;
  Http() = default;
  struct Done {
    HttpResponse response;
    Callback cb;
  };
  void JoinFinished();

  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<Done> done_;
  std::vector<std::pair<std::thread, std::shared_ptr<bool>>> workers_;
  size_t inFlight_ = 0;
  int systemId_ = 0;
};

}  // namespace engine
