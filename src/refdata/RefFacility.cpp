/*
 * Copies one table line into the facility's fields by column name, after the base class has taken
 * the line; enum columns go through GetEnum.
 */
#include "refdata/RefFacility.h"

void RefFacility::LoadByLine(const RefRow& _value, int _line) {
  RefBase::LoadByLine(_value, _line);
  Index = GetInt("Index");
  TaskID = GetInt("TaskID");
  Cost = GetInt("Cost");
  FacilityName = GetString("FacilityName");
  Desc = GetString("Desc");
  UIName = GetString("UIName");
  FacType = GetEnum<::FacType>("FacType");
  MaxGrade = GetInt("MaxGrade");
  FacUpgrade = GetEnum<::FacUpgrade>("FacUpgrade");
}
