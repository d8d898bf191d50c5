/*
 * Turns one call into an engine HTTP request and wraps the caller's callback so that the answer is
 * logged before it is handed on. A label drawn from the caller's counter ties the two log lines of
 * a request together.
 */
#include "sdk/SdkRequest.h"

#include <fmt/format.h>

#include "engine/Log.h"

namespace Vuxa::SdkRequest {

std::string ForLog(const std::string& text) {
  if (text.size() <= kMaxLoggedBody) return text;
  return text.substr(0, kMaxLoggedBody) + fmt::format("...({0} bytes)", text.size());
}

void Send(const std::string& method, const std::string& url, const std::string& body, int& counter,
          std::function<void(const engine::HttpResponse&)> cb, double timeoutSeconds) {
  const std::string label = "request" + std::to_string(counter++);
  engine::HttpRequest req;
  req.method = method;
  req.url = url;
  req.timeoutSeconds = timeoutSeconds;
  if (method == "POST") {
    req.body = body;
    req.headers["Content-Type"] = "application/json";
  }
  // Logged before the move below empties `req`; `req.body` also shows what is really sent, so a
  // GET logs an empty body.
  engine::log::Info("[req] request=" + label + ", url =" + ForLog(url) + ", body=" + ForLog(req.body));
  engine::Http::Get().Send(std::move(req), [label, cb = std::move(cb)](const engine::HttpResponse& res) {
    engine::log::Info(fmt::format("[resp] request={0}, respCode={1}, respData={2}, error={3}", label, res.status,
                                  ForLog(res.body), res.error));
    if (cb) cb(res);
  });
}

}  // namespace Vuxa::SdkRequest
