/*
 * Translates enumerators to names and back through constexpr tables. Each enumeration has an
 * EnumTraits specialisation pairing values with names; EnumNameOf searches it by value, ParseEnum
 * by name and then by number. The EnumName overloads give callers a plain function for each
 * enumeration. A new enumerator needs an entry in its table as well: without one it is named
 * "Undefined" and ParseEnum does not accept it.
 */
#pragma once
// The enumerations the reference tables use, with their names. A table cell holds an
// enumerator's name (letter case counts) or its number; `EnumName` gives the name that saved keys
// are built from.
#include <array>
#include <charconv>
#include <optional>
#include <string_view>

// The numbers are written out because table cells may hold them: renumbering would change what
// existing cells mean, and renaming would break cells and saved keys that use the names.
enum class TaskType : int { Nothing = 0, SignInDay = 1, GradeNum = 2, BestScore = 3, GameTimes = 4, ReliveTimes = 5 };
enum class TaskState : int { Doing = 0, Complete = 1 };
enum class FacType : int { BusStop = 0, Bridge = 1, FastFood = 2, Donut = 3, Park = 4 };
// RefBase::GetEnum gives the enumerator with value 0 for an empty or bad cell, which is Null here
// but an ordinary upgrade, Speed, in OrnUpgrade.
enum class FacUpgrade : int { Null = 0, Bridge = 1, Speed = 2, Queue = 3, Ticket = 4 };
enum class OrnType : int { Tree = 0, Flower = 1, PottedPlant = 2, StreetLight = 3 };
// The numbers differ from FacUpgrade's for the same names: Speed is 0 here and 2 there, so a
// number must be parsed with the right type.
enum class OrnUpgrade : int { Speed = 0, Queue = 1, Ticket = 2 };

template <class E>
struct EnumEntry {
  // The pair is a plain aggregate, which lets the tables below be built at compile time; the names
  // view string literals and so last for the whole run.
  E value;
  std::string_view name;
};

// Specialised once per enumeration: its type name and every enumerator in declaration order.
template <class E>
struct EnumTraits;

// The array size must equal the number of entries. Too many fail to compile, but too few leave
// trailing entries with value 0 and an empty name, which ParseEnum would then match for empty
// text.
template <>
struct EnumTraits<TaskType> {
  // Used in the messages logged or returned when a cell names no enumerator.
  static constexpr std::string_view typeName = "TaskType";
  static constexpr std::array<EnumEntry<TaskType>, 6> entries{{{TaskType::Nothing, "Nothing"},
                                                               {TaskType::SignInDay, "SignInDay"},
                                                               {TaskType::GradeNum, "GradeNum"},
                                                               {TaskType::BestScore, "BestScore"},
                                                               {TaskType::GameTimes, "GameTimes"},
                                                               {TaskType::ReliveTimes, "ReliveTimes"}}};
};
template <>
struct EnumTraits<TaskState> {
  static constexpr std::string_view typeName = "TaskState";
  static constexpr std::array<EnumEntry<TaskState>, 2> entries{
      {{TaskState::Doing, "Doing"}, {TaskState::Complete, "Complete"}}};
};
template <>
struct EnumTraits<FacType> {
  static constexpr std::string_view typeName = "FacType";
  static constexpr std::array<EnumEntry<FacType>, 5> entries{{{FacType::BusStop, "BusStop"},
                                                              {FacType::Bridge, "Bridge"},
                                                              {FacType::FastFood, "FastFood"},
                                                              {FacType::Donut, "Donut"},
                                                              {FacType::Park, "Park"}}};
};
template <>
struct EnumTraits<FacUpgrade> {
  static constexpr std::string_view typeName = "FacUpgrade";
  static constexpr std::array<EnumEntry<FacUpgrade>, 5> entries{{{FacUpgrade::Null, "Null"},
                                                                 {FacUpgrade::Bridge, "Bridge"},
                                                                 {FacUpgrade::Speed, "Speed"},
                                                                 {FacUpgrade::Queue, "Queue"},
                                                                 {FacUpgrade::Ticket, "Ticket"}}};
};
template <>
struct EnumTraits<OrnType> {
  static constexpr std::string_view typeName = "OrnType";
  static constexpr std::array<EnumEntry<OrnType>, 4> entries{{{OrnType::Tree, "Tree"},
                                                              {OrnType::Flower, "Flower"},
                                                              {OrnType::PottedPlant, "PottedPlant"},
                                                              {OrnType::StreetLight, "StreetLight"}}};
};
template <>
struct EnumTraits<OrnUpgrade> {
  static constexpr std::string_view typeName = "OrnUpgrade";
  static constexpr std::array<EnumEntry<OrnUpgrade>, 3> entries{
      {{OrnUpgrade::Speed, "Speed"}, {OrnUpgrade::Queue, "Queue"}, {OrnUpgrade::Ticket, "Ticket"}}};
};

// The enumerator's declared name; "Undefined" for a value that names no enumerator.
template <class E>
constexpr std::string_view EnumNameOf(E e) {
  // A linear search, so a value shared by two entries would give the name listed first.
  for (const auto& entry : EnumTraits<E>::entries)
    if (entry.value == e) return entry.name;
  // Reached by values cast from outside the declared range, such as static_cast<TaskType>(9).
  return "Undefined";
}

// An integer does not convert to these scoped enumerations, so a call with a raw number does not
// compile.
inline std::string_view EnumName(TaskType e) { return EnumNameOf(e); }
inline std::string_view EnumName(TaskState e) { return EnumNameOf(e); }
inline std::string_view EnumName(FacType e) { return EnumNameOf(e); }
inline std::string_view EnumName(FacUpgrade e) { return EnumNameOf(e); }
inline std::string_view EnumName(OrnType e) { return EnumNameOf(e); }
inline std::string_view EnumName(OrnUpgrade e) { return EnumNameOf(e); }

// The enumerator named by `text` exactly, or whose number `text` is (decimal, optional sign);
// nothing when neither matches a declared enumerator.
template <class E>
constexpr std::optional<E> ParseEnum(std::string_view text) {
  // Names are tried before numbers and must match exactly: "tree" matches no OrnType name and then
  // fails as a number.
  for (const auto& entry : EnumTraits<E>::entries)
    if (entry.name == text) return entry.value;
  std::string_view digits = text;
  // std::from_chars reads a leading minus but not a plus, so the plus is removed by hand. The
  // check for a following minus keeps "+-1" from being read as -1.
  if (!digits.empty() && digits.front() == '+') {
    digits.remove_prefix(1);
    if (!digits.empty() && digits.front() == '-') return std::nullopt;
  }
  int number = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // The whole text must be used, so "3x" gives nothing, as do empty text and numbers too large for
  // int.
  if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  // The number must belong to an entry: for OrnType "2" gives PottedPlant, while "4" gives
  // nothing.
  for (const auto& entry : EnumTraits<E>::entries)
    if (static_cast<int>(entry.value) == number) return entry.value;
  return std::nullopt;
}
