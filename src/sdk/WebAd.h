#pragma once
// The web advertisement that may stand in for every other interstitial. The embedded view itself
// comes later; until then nothing is ever ready, so the facade always shows the plug-in's own
// advertisement. `ready` and `show` let a test (or the coming view) play the view's part.
#include <functional>

#include "framework/Singleton.h"

namespace Vuxa {

class WebAd : public Vuxa::Singleton<WebAd> {
 public:
  // `shown` true: the advertisement was shown and closed; false: there was nothing to show.
  using CloseCallback = std::function<void(bool shown)>;

  std::function<bool()> ready;
  std::function<void(CloseCallback)> show;

  static bool IsAdReady();
  // Shows the advertisement when ready; otherwise sends "WebviewNotFill" and reports false.
  static void ShowWeb(CloseCallback closeCb);
};

}  // namespace Vuxa
