#pragma once
// What the offline offer waits for outside the economy: the SDK facade's refresh of all its data
// and whether the survey wall is open. Implemented in ads/ (GameServices); reached as
// OfflineGate::Get().
#include <functional>

#include "framework/Installed.h"

class IOfflineGate {
 public:
  static constexpr const char* kInterfaceName = "IOfflineGate";
  virtual ~IOfflineGate() = default;

  // Refreshes the SDK data and runs `done` once the refresh has finished.
  virtual void UpdateSDKData(std::function<void()> done) = 0;
  // The survey wall is open (the offline window must not open over it).
  virtual bool IsPollra() const = 0;
};

using OfflineGate = Installed<IOfflineGate>;
template <>
IOfflineGate& Installed<IOfflineGate>::Unset();
