/*
 * Holds one replaceable text source, shared by the whole program, and asks it for a line on every
 * request.
 */
#include "sdk/RedemptionFeed.h"

#include "engine/Log.h"
#include "framework/Singleton.h"

namespace Vuxa {
namespace {

struct Installed : Vuxa::Singleton<Installed> {
  std::function<std::string()> source;
};

}  // namespace

void RedemptionFeed::Install(std::function<std::string()> source) { Installed::Instance().source = std::move(source); }

std::string RedemptionFeed::GetRandomRecord() {
  auto& source = Installed::Instance().source;
  // Calling an empty std::function would throw, so it is tested first.
  if (!source) {
    engine::log::Warn("RedemptionFeed: no redemption records installed");
    return {};
  }
  return source();
}

}  // namespace Vuxa
