/*
 * Wraps httplib's server so that callers deal only in ServedRequest and ServedReply. Routes go in
 * through Get and Post, then Start binds the port and spawns the thread that listens on it. That
 * thread's joinable state is the sole record of running: Start, Stop and running all read it, and
 * the destructor ends it through Stop.
 */
#include "engine/HttpServer.h"

#include "engine/HttpLib.h"
#include "engine/Log.h"

namespace engine {

struct LocalHttpServer::Impl {
  httplib::Server server;
};

LocalHttpServer::LocalHttpServer() : impl_(std::make_unique<Impl>()) {}

LocalHttpServer::~LocalHttpServer() { Stop(); }

namespace {

httplib::Server::Handler Wrap(LocalHttpServer::Handler handler) {
  return [handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
    ServedRequest in;
    in.body = req.body;
    in.path = req.path;
    // A parameter given twice keeps its last value: ?a=1&a=2 leaves a as 2.
    for (const auto& [k, v] : req.params) in.params[k] = v;
    in.host = req.get_header_value("Host");
    ServedReply out = handler(in);
    res.status = out.status;
    for (const auto& [k, v] : out.headers) res.set_header(k, v);
    res.set_content(out.body, out.contentType);
  };
}

}  // namespace

void LocalHttpServer::Get(const std::string& path, Handler handler) {
  impl_->server.Get(path, Wrap(std::move(handler)));
}

void LocalHttpServer::Post(const std::string& path, Handler handler) {
  impl_->server.Post(path, Wrap(std::move(handler)));
}

bool LocalHttpServer::Start() {
  if (thread_.joinable()) return true;
  port_ = impl_->server.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) {
    log::Error("local HTTP server: cannot bind 127.0.0.1");
    port_ = 0;
    return false;
  }
  // The port is bound before this thread exists, so port() is already right when Start returns.
  thread_ = std::thread([this] { impl_->server.listen_after_bind(); });
  // A stop before the thread reached its loop would be lost (and the join would wait forever).
  while (!impl_->server.is_running()) std::this_thread::yield();
  return true;
}

void LocalHttpServer::Stop() {
  if (!thread_.joinable()) return;
  impl_->server.stop();
  thread_.join();
}

bool LocalHttpServer::running() const { return thread_.joinable(); }

}  // namespace engine
