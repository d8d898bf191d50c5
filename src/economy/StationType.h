/*
 * Defines the station upgrade types, their names and their cost rules as compile-time data. The
 * names become part of the save keys in StationInfo, which also takes its prices and level limits
 * from GetStationRule.
 */
#pragma once
// The four station upgrades of a city and their cost steps.
#include <array>
#include <string_view>

#include "refdata/RefEnums.h"

// The values index the four kept levels in StationInfo, so they have to run from 0 without gaps.
enum class StationType : int { BusSpeed = 0, BusPeople = 1, PeopleSpeed = 2, StationPeople = 3 };

template <>
struct EnumTraits<StationType> {
  static constexpr std::string_view typeName = "StationType";
  // Changing a text here changes the save key, and levels stored under the old name would no
  // longer be found.
  static constexpr std::array<EnumEntry<StationType>, 4> entries{{{StationType::BusSpeed, "BusSpeed"},
                                                                  {StationType::BusPeople, "BusPeople"},
                                                                  {StationType::PeopleSpeed, "PeopleSpeed"},
                                                                  {StationType::StationPeople, "StationPeople"}}};
};
inline std::string_view EnumName(StationType e) { return EnumNameOf(e); }

// A level costs base + step * (level - 1) before the city scale: BusPeople runs 1000, 3000, 5000.
struct StationRule {
  int base;
  int step;
  int maxLevel;
};

// A type outside the enumeration costs nothing and is always at its maximum.
constexpr StationRule GetStationRule(StationType type) {
  switch (type) {
    case StationType::BusSpeed: return {500, 1000, 20};
    case StationType::BusPeople: return {1000, 2000, 10};
    case StationType::PeopleSpeed: return {500, 1000, 20};
    case StationType::StationPeople: return {1000, 2000, 10};
  }
  return {0, 0, 0};
}

constexpr std::array<StationType, 4> kStationTypes{StationType::BusSpeed, StationType::BusPeople,
                                                   StationType::PeopleSpeed, StationType::StationPeople};
