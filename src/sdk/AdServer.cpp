/*
 * Serves the advertisement target reply and its pages from memory over local HTTP. Start reads
 * each page file first, then registers the routes and finally starts the server, so a missing page
 * stops it before a server object exists. The URL getters depend on the port of the running server
 * and give an empty string otherwise.
 */
#include "sdk/AdServer.h"

#include <map>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "sdk/SDKJson.h"

namespace Vuxa {
namespace {

constexpr const char* kPages[] = {"home", "offers", "partner"};

// The search resumes behind the inserted value, so a value that contains the key is not replaced
// again.
std::string Fill(std::string text, const std::string& key, const std::string& value) {
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
    text.replace(at, key.size(), value);
  return text;
}

}  // namespace

AdServer& AdServer::Get() {
  static AdServer server;
  return server;
}

bool AdServer::Start() {
  if (running()) return true;
  // Shared ownership keeps the page texts alive in the route handlers after Start returns.
  auto pages = std::make_shared<std::map<std::string, std::string>>();
  for (const char* name : kPages) {
    auto text = engine::ReadFile(engine::Resources::Root() / "Vuxa/web" / (std::string(name) + ".html"));
    if (!text) {
      engine::log::Error(std::string("advertisement server: page Vuxa/web/") + name + ".html is missing; not started");
      return false;
    }
    (*pages)[name] = *text;
  }
  server_ = std::make_unique<engine::LocalHttpServer>();
  const double countdown = kCountdown;
  server_->Get("/webad/target", [countdown](const engine::ServedRequest& req) {
    OrderedJson j = OrderedJson::object();
    j["err_code"] = 0;
    j["err_msg"] = "";
    // The link reuses the host and port of the request, so the client stays on the host name it
    // asked with.
    j["url"] = "http://" + (req.host.empty() ? std::string("127.0.0.1") : req.host) + "/webad/page/home";
    j["time"] = countdown;
    return engine::ServedReply{200, DumpJson(j), "application/json", {}};
  });
  for (const char* name : kPages) {
    server_->Get(std::string("/webad/page/") + name, [pages, name](const engine::ServedRequest& req) {
      // The port is the one the page was asked on; both host names reach the same server.
      const std::string host = req.host.empty() ? "127.0.0.1" : req.host;
      // Keeps the colon: "localhost:8080" gives ":8080", and a host without a port gives an empty
      // text.
      const std::string port = host.substr(host.rfind(':') == std::string::npos ? host.size() : host.rfind(':'));
      std::string body = Fill(pages->at(name), "{{port}}", port);
      return engine::ServedReply{200, std::move(body), "text/html; charset=utf-8", {}};
    });
  }
  if (!server_->Start()) {
    // Dropping the server lets a later Start build a new one from scratch.
    server_.reset();
    return false;
  }
  engine::log::Info("advertisement server: " + TargetUrl());
  return true;
}

void AdServer::Stop() {
  if (server_) server_->Stop();
  server_.reset();
}

std::string AdServer::TargetUrl() const {
  return running() ? "http://127.0.0.1:" + std::to_string(server_->port()) + "/webad/target" : std::string();
}

std::string AdServer::PageUrl(const std::string& name) const {
  return running() ? "http://127.0.0.1:" + std::to_string(server_->port()) + "/webad/page/" + name : std::string();
}

}  // namespace Vuxa
