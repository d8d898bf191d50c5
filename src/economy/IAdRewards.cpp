/*
 * Provides the neutral ad rewards for the unset case: requests do nothing, and multipliers of 1
 * leave the amounts they scale unchanged.
 */
#include "economy/IAdRewards.h"

namespace {

struct NoAdRewards final : IAdRewards {
  void TriggerExci(const std::string&) override {}
  void AddExtraParam(const std::string&, bool) override {}
  int ExpMultiple() const override { return 1; }
  float GoldMultiple() const override { return 1.0f; }
  int SpeedMultiple() const override { return 1; }
  void Update() override {}
};

}  // namespace

template <>
IAdRewards& Installed<IAdRewards>::Unset() {
  static NoAdRewards none;
  return none;
}
