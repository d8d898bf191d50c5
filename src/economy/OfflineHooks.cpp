/*
 * Forwards to the installed callbacks; without them, the refresh finishes immediately and IsPollra
 * returns false.
 */
#include "economy/OfflineHooks.h"

void OfflineHooks::UpdateSDKData(std::function<void()> done) {
  auto& h = Instance();
  if (h.updateSDKData) {
    h.updateSDKData(std::move(done));
  } else if (done) {
    done();
  }
}

bool OfflineHooks::IsPollra() {
  auto& h = Instance();
  return h.isPollra && h.isPollra();
}
