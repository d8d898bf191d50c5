#pragma once
// The game's own advertisement server, for desktop builds: a loopback HTTP server (127.0.0.1, an
// ephemeral port) started with the SDK simulator. It answers the target request
// ("/webad/target") with a `Hei5Ret` and serves the authored advertisement pages of
// assets/Vuxa/web/ ("/webad/page/<name>"). The first page links to a second page on the same host
// and to a partner page under another host name of the same server ("localhost"), so following
// that link leaves the target site.
#include <memory>
#include <string>

#include "engine/HttpServer.h"

namespace Vuxa {

class AdServer {
 public:
  static AdServer& Get();
  static constexpr double kCountdown = 5;

  // Starts once per process; false when it cannot bind or its pages are missing.
  bool Start();
  void Stop();
  bool running() const { return server_ && server_->running(); }
  // "http://127.0.0.1:<port>/webad/target", or empty while not running.
  std::string TargetUrl() const;
  std::string PageUrl(const std::string& name) const;

 private:
  AdServer() = default;
  std::unique_ptr<engine::LocalHttpServer> server_;
};

}  // namespace Vuxa
