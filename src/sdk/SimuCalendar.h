#pragma once
// The simulator's check-in calendar: eight cash entries (days 1–6, the bigger day 7, then the
// smaller daily bonus paid every day after the seventh) and the player's progress, kept in the SDK
// layer's store so that it runs on across restarts. A check-in counts for the UTC day of the engine
// clock; a new UTC day clears "today" and the next entry falls due (entry min(days, 7)).
//
// Saved keys: "Simu_checkInDays" (int, days checked in so far) and "Simu_checkInLastDay" (int, the
// UTC day number, days since 1970-01-01, of the last check-in; absent before the first).
#include <array>
#include <cstdint>
#include <string>
#include <variant>

#include "sdk/SDKRecords.h"

namespace Vuxa::SimuCalendar {

struct Entry {
  const char* id;
  int sort;
  int rewardAmount;  // cash
};

constexpr std::array<Entry, 8> kEntries = {{
    {"vuxa-simu-checkin-1", 1, 20},
    {"vuxa-simu-checkin-2", 2, 25},
    {"vuxa-simu-checkin-3", 3, 30},
    {"vuxa-simu-checkin-4", 4, 40},
    {"vuxa-simu-checkin-5", 5, 50},
    {"vuxa-simu-checkin-6", 6, 60},
    {"vuxa-simu-checkin-7", 7, 150},     // the special seventh day
    {"vuxa-simu-checkin-bonus", 8, 10},  // the daily bonus after the seventh day
}};
constexpr const char* kRewardName = "cashCoin";

constexpr const char* kDaysKey = "Simu_checkInDays";
constexpr const char* kLastDayKey = "Simu_checkInLastDay";
// More saved days than this read as this many (a store value out of range).
constexpr int kMaxDays = 100000;

// Failure codes of a check-in answer.
constexpr int kAlreadyCheckedIn = -1;
constexpr int kNotTodaysEntry = -2;

// The UTC day number of the engine clock now.
int64_t Today();
// Days checked in so far, from the store (0 when absent).
int CheckInDays();
// The last check-in fell on today's UTC day.
bool TodayHasCheckIn();
// The index of the entry that today's check-in pays.
size_t DueEntry(int checkInDays);

// The calendar as the SDK answers it.
CheckInInfo Info();
// Checks in with the entry `id`: the entry due today, when today is not yet checked in, raises the
// days, marks today and is returned (its reward is the caller's to pay); anything else returns a
// failure code and changes nothing.
std::variant<Entry, int> CheckIn(const std::string& id);

}  // namespace Vuxa::SimuCalendar
