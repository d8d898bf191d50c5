#include "sdk/SimuCalendar.h"

#include <algorithm>
#include <limits>

#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/LocalSave.h"

namespace Vuxa::SimuCalendar {
namespace {

constexpr int64_t kMsPerDay = 24LL * 60 * 60 * 1000;
constexpr int kNever = -1;

// The saved day of the last check-in, or kNever. A day after today (the clock was set back) counts
// as today, so that turning the clock back never pays twice.
int64_t LastDay() {
  const int saved = Vuxa::LocalSave::GetIntIn(kLastDayKey, kNever, std::numeric_limits<int>::max(), kNever);
  if (saved < 0) return kNever;
  const int64_t today = Today();
  if (saved > today) {
    engine::log::Warn("SDK simulator: last check-in day " + std::to_string(saved) + " is after today " +
                      std::to_string(today) + "; counting today as checked in");
    return today;
  }
  return saved;
}

}  // namespace

int64_t Today() {
  const int64_t ms = engine::Clock::NowMs();
  // Floor division: a time before 1970 still falls on its own day.
  return ms >= 0 ? ms / kMsPerDay : -((-ms + kMsPerDay - 1) / kMsPerDay);
}

int CheckInDays() { return Vuxa::LocalSave::GetIntIn(kDaysKey, 0, kMaxDays, 0); }

bool TodayHasCheckIn() {
  const int64_t last = LastDay();
  return last != kNever && last == Today();
}

size_t DueEntry(int checkInDays) {
  return static_cast<size_t>(std::clamp(checkInDays, 0, static_cast<int>(kEntries.size()) - 1));
}

CheckInInfo Info() {
  CheckInInfo info;
  info.checkInDays = CheckInDays();
  info.todayHasCheckIn = TodayHasCheckIn();
  for (const Entry& e : kEntries) {
    CheckInItem item;
    item.id = e.id;
    item.sort = e.sort;
    item.rewardName = kRewardName;
    item.rewardAmount = e.rewardAmount;
    info.checkInList.push_back(std::move(item));
  }
  return info;
}

std::variant<Entry, int> CheckIn(const std::string& id) {
  if (TodayHasCheckIn()) {
    engine::log::Warn("SDK simulator: check-in " + id + " refused, today is already checked in");
    return kAlreadyCheckedIn;
  }
  const int days = CheckInDays();
  const Entry& due = kEntries[DueEntry(days)];
  if (id != due.id) {
    engine::log::Warn("SDK simulator: check-in " + id + " refused, today's entry is " + due.id);
    return kNotTodaysEntry;
  }
  Vuxa::LocalSave::SetInt(kDaysKey, std::min(days + 1, kMaxDays));
  Vuxa::LocalSave::SetInt(kLastDayKey, static_cast<int>(Today()));
  return due;
}

}  // namespace Vuxa::SimuCalendar
