/*
 * Keeps one replaceable source of rules and hands out its answer, or a built-in fallback that
 * warns on each call.
 */
#include "sdk/PPRules.h"

#include "engine/Log.h"
#include "framework/Singleton.h"

namespace Vuxa {
namespace {

struct Installed : Vuxa::Singleton<Installed> {
  std::function<PPRules*()> source;
};

class NoRules : public PPRules {
 public:
  bool IsPPCanCollect() const override {
    engine::log::Warn("PPRules: no collection limit installed; the reward may be collected");
    return true;
  }
  void CollectPP(int price) override {
    engine::log::Warn("PPRules: no daily tally installed; " + std::to_string(price) + " not booked");
  }
  int GetPPMaxLimit() const override {
    engine::log::Warn("PPRules: no withdrawal limit installed");
    return 0;
  }
};

}  // namespace

void PPRules::Install(std::function<PPRules*()> source) { Installed::Instance().source = std::move(source); }

PPRules& PPRules::Get() {
  static NoRules none;
  // The source is asked anew on each call and may itself return null, which also selects the
  // fallback. A caller that keeps the returned reference would miss a later Install.
  auto& source = Installed::Instance().source;
  PPRules* rules = source ? source() : nullptr;
  return rules ? *rules : none;
}

}  // namespace Vuxa
