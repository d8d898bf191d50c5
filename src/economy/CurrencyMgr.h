#pragma once
// The gold balance. Every earning and every purchase goes through it; it never checks anything
// (buyers compare the price with `CurGold()` first) and the balance never goes below zero.
#include <cstdint>
#include <memory>

#include "framework/Singleton.h"

class BigNumber;

class CurrencyMgr : public Singleton<CurrencyMgr> {
 public:
  CurrencyMgr();
  ~CurrencyMgr() override;

  // Binds the balance to the save key "Gold" (loads the saved balance).
  void Init();
  void Clear() {}

  const BigNumber& CurGold() const { return *CurGold_; }

  // Add or subtract, then send `GoldChange` with no arguments.
  void AddGold(int64_t value);
  void AddGold(const BigNumber& value);
  void MinGold(int64_t value);
  void MinGold(const BigNumber& value);
  // Replaces the balance (normalised, like BigNumber::SetNumber), then sends `GoldChange`.
  void SetGold(double value);

  static constexpr const char* GOLD_KEY = "Gold";

 private:
  std::unique_ptr<BigNumber> CurGold_;
};
