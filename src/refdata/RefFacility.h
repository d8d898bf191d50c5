#pragma once
// Facilities: the buildings at the fixed plots of a city, bought grade by grade.
#include "refdata/RefBase.h"

class RefFacility : public RefRowOf<RefFacility, int> {
 public:
  static constexpr const char* kClassName = "RefFacility";

  int Index = 0;
  int TaskID = 0;
  int Cost = 0;
  std::string FacilityName;
  std::string Desc;
  std::string UIName;
  ::FacType FacType = ::FacType::BusStop;
  int MaxGrade = 0;
  ::FacUpgrade FacUpgrade = ::FacUpgrade::Null;

  std::string GetFirstKeyName() const override { return "Index"; }
  void LoadByLine(const RefRow& _value, int _line) override;
};
