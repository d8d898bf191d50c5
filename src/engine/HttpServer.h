#pragma once
// A small HTTP server on the loopback interface (127.0.0.1, an ephemeral port), run on its own
// thread. Handlers run on that thread: they must only read what they were given at start.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace engine {

struct ServedRequest {
  std::string path;
  std::map<std::string, std::string> params;  // query parameters
  std::string host;                           // the "Host" header
  std::string body;
};

struct ServedReply {
  int status = 200;
  std::string body;
  std::string contentType = "text/plain; charset=utf-8";
  std::map<std::string, std::string> headers;  // extra ones ("Location", ...)
};

class LocalHttpServer {
 public:
  using Handler = std::function<ServedReply(const ServedRequest&)>;
  LocalHttpServer();
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  // Registers a handler for GET requests on `path` (exact match); set before Start.
  void Get(const std::string& path, Handler handler);
  void Post(const std::string& path, Handler handler);
  // Binds 127.0.0.1 on a free port and serves on a thread; false when binding failed.
  bool Start();
  void Stop();
  bool running() const;
  int port() const { return port_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace engine
