/*
 * Declares the row type of the ornament table, keyed by the integer Index. A new row holds the
 * defaults written here until LoadByLine replaces them with a line's columns.
 */
#pragma once
// Ornaments: street decoration bought grade by grade.
#include "refdata/RefBase.h"

class RefOrnament : public RefRowOf<RefOrnament, int> {
 public:
  static constexpr const char* kClassName = "RefOrnament";

  int Index = 0;
  int TaskID = 0;
  int Cost = 0;
  std::string OrnamentName;
  std::string Desc;
  std::string UIName;
  ::OrnType OrnType = ::OrnType::Tree;
  int MaxGrade = 0;
  ::OrnUpgrade OrnUpgrade = ::OrnUpgrade::Speed;

  std::string GetFirstKeyName() const override { return "Index"; }
  void LoadByLine(const RefRow& _value, int _line) override;
};
