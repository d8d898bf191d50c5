#pragma once
// The request routine the SDK layer's HTTP users share: builds the request (a JSON body and its
// "Content-Type" for POST, none for GET), logs "[req] ..." before and "[resp] ..." after, and hands
// the answer to `cb` on the main thread. Logged bodies over 2 KB are cut (the log says how long
// they were); requests themselves are never cut.
#include <functional>
#include <string>

#include "engine/Http.h"

namespace Vuxa::SdkRequest {

constexpr size_t kMaxLoggedBody = 2048;
// `text` as a log line shows it: whole up to kMaxLoggedBody bytes, cut with its length above.
std::string ForLog(const std::string& text);

// `counter` numbers the labels ("request0", "request1", ...).
void Send(const std::string& method, const std::string& url, const std::string& body, int& counter,
          std::function<void(const engine::HttpResponse&)> cb, double timeoutSeconds = 10);

}  // namespace Vuxa::SdkRequest
