/*
 * Reads the engine clock in milliseconds, optionally rounded to seconds.
 */
#include "framework/TimeMgr.h"

#include "engine/Time.h"

int64_t TimeMgr::GetTimeStamp(bool bflag) {
  int64_t ms = engine::Clock::NowMs();
  if (!bflag) return ms;
  int64_t q = ms / 1000, r = ms % 1000;
  // Division truncates toward zero: -1500 gives -1 and -500, turned here into -2 and 500.
  if (r < 0) {
    r += 1000;
    --q;
  }
  if (r > 500 || (r == 500 && (q % 2) != 0)) ++q;
  return q;
}
