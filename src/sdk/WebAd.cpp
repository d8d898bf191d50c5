#include "sdk/WebAd.h"

#include "sdk/GameSDK.h"

namespace Vuxa {

bool WebAd::IsAdReady() {
  auto& w = Instance();
  return w.ready && w.show && w.ready();
}

void WebAd::ShowWeb(CloseCallback closeCb) {
  if (IsAdReady()) {
    Instance().show(std::move(closeCb));
    return;
  }
  GameSDK::TriggerPoint("WebviewNotFill");
  if (closeCb) closeCb(false);
}

}  // namespace Vuxa
