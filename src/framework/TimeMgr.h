#pragma once
#include <cstdint>

#include "framework/Singleton.h"

class TimeMgr : public Singleton<TimeMgr> {
 public:
  // UTC now minus the epoch: whole seconds when `bflag`, else milliseconds (ties to even).
  static int64_t GetTimeStamp(bool bflag);
};
