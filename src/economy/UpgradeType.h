#pragma once
// The three train upgrades of a city and their cost curves.
#include <array>
#include <string_view>

#include "refdata/RefEnums.h"

enum class UpgradeType : int { Price = 0, Speed = 1, Train = 2 };

template <>
struct EnumTraits<UpgradeType> {
  static constexpr std::string_view typeName = "UpgradeType";
  static constexpr std::array<EnumEntry<UpgradeType>, 3> entries{
      {{UpgradeType::Price, "Price"}, {UpgradeType::Speed, "Speed"}, {UpgradeType::Train, "Train"}}};
};
inline std::string_view EnumName(UpgradeType e) { return EnumNameOf(e); }

struct UpgradeRule {
  float multiplier;
  int base;
  int maxLevel;
};

// A type outside the enumeration has multiplier 1, base 500 and maximum 1.
constexpr UpgradeRule GetUpgradeRule(UpgradeType type) {
  switch (type) {
    case UpgradeType::Price: return {1.45f, 500, 20};
    case UpgradeType::Speed: return {1.4f, 500, 20};
    case UpgradeType::Train: return {2.0f, 5000, 10};
  }
  return {1.0f, 500, 1};
}

constexpr std::array<UpgradeType, 3> kUpgradeTypes{UpgradeType::Price, UpgradeType::Speed, UpgradeType::Train};
