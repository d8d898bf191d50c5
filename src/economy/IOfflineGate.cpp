#include "economy/IOfflineGate.h"

namespace {

// Nothing to wait for: the refresh completes at once and the wall counts as closed.
struct NoOfflineGate final : IOfflineGate {
  void UpdateSDKData(std::function<void()> done) override {
    if (done) done();
  }
  bool IsPollra() const override { return false; }
};

}  // namespace

template <>
IOfflineGate& Installed<IOfflineGate>::Unset() {
  static NoOfflineGate none;
  return none;
}
