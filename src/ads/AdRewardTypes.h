/*
 * Gives three int-backed enums of the ad offers their printable names. Each enum has an EnumTraits
 * specialization that pairs every enumerator with its spelling, and an EnumName overload that
 * passes the value on to EnumNameOf, so that a log line can print a name in place of a number. The
 * numbers are stored values: a new kind takes an unused number, and renumbering would change what
 * saved values mean.
 */
#pragma once
// The kinds and states of the ad-funded offers (values as stored).
#include <array>
#include <string_view>

#include "refdata/RefEnums.h"

enum class AdState : int { Cooling = 0, Ready = 1, Show = 2, InUse = 3 };

// Only InCome, Speed, Exp and PP are used by the offers.
enum class AdRewardType : int {
  InCome = 0,
  Speed = 1,
  Exp = 2,
  LevelUp = 3,
  Offline = 4,
  FlyReward = 5,
  Boost_5 = 6,
  Boost_15 = 7,
  PP = 8
};

enum class FlyType : int { Money = 0, PPReward = 1, Cash = 2 };

template <>
struct EnumTraits<AdState> {
  static constexpr std::string_view typeName = "AdState";
  static constexpr std::array<EnumEntry<AdState>, 4> entries{
      {{AdState::Cooling, "Cooling"}, {AdState::Ready, "Ready"}, {AdState::Show, "Show"}, {AdState::InUse, "InUse"}}};
};
inline std::string_view EnumName(AdState e) { return EnumNameOf(e); }

template <>
struct EnumTraits<AdRewardType> {
  static constexpr std::string_view typeName = "AdRewardType";
  // The array extent is written by hand and has to grow with the enum. One entry too many does not
  // compile, but one too few does, leaving a value-initialized element at the end.
  static constexpr std::array<EnumEntry<AdRewardType>, 9> entries{{{AdRewardType::InCome, "InCome"},
                                                                   {AdRewardType::Speed, "Speed"},
                                                                   {AdRewardType::Exp, "Exp"},
                                                                   {AdRewardType::LevelUp, "LevelUp"},
                                                                   {AdRewardType::Offline, "Offline"},
                                                                   {AdRewardType::FlyReward, "FlyReward"},
                                                                   {AdRewardType::Boost_5, "Boost_5"},
                                                                   {AdRewardType::Boost_15, "Boost_15"},
                                                                   {AdRewardType::PP, "PP"}}};
};
inline std::string_view EnumName(AdRewardType e) { return EnumNameOf(e); }

template <>
struct EnumTraits<FlyType> {
  static constexpr std::string_view typeName = "FlyType";
  static constexpr std::array<EnumEntry<FlyType>, 3> entries{
      {{FlyType::Money, "Money"}, {FlyType::PPReward, "PPReward"}, {FlyType::Cash, "Cash"}}};
};
inline std::string_view EnumName(FlyType e) { return EnumNameOf(e); }
