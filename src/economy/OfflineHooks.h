#pragma once
// What the offline offer waits for outside the economy: the SDK facade's refresh of all its data
// (`GameSDK.UpdateSDKData`) and whether the survey wall is open (`PollraMgr.IsPollra`). The SDK
// facade and the survey wall fill these in when they start; until then the refresh completes at
// once and the wall counts as closed.
#include <functional>

#include "framework/Singleton.h"

class OfflineHooks : public Singleton<OfflineHooks> {
 public:
  // Refreshes the SDK data and runs the callback once the refresh has finished.
  std::function<void(std::function<void()>)> updateSDKData;
  std::function<bool()> isPollra;

  static void UpdateSDKData(std::function<void()> done);
  static bool IsPollra();
};
