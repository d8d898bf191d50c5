#pragma once
// Suffixes of big numbers: row k holds the suffix of 1000^(k+1).
#include "refdata/RefBase.h"

class RefUnits : public RefRowOf<RefUnits, int> {
 public:
  static constexpr const char* kClassName = "RefUnits";

  int UnitsID = 0;
  std::string Part;

  std::string GetFirstKeyName() const override { return "UnitsID"; }
  void LoadByLine(const RefRow& _value, int _line) override;
};
