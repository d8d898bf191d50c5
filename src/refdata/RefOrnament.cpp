/*
 * Copies one table line into the ornament's fields by column name, after the base class has taken
 * the line; enum columns go through GetEnum.
 */
#include "refdata/RefOrnament.h"

void RefOrnament::LoadByLine(const RefRow& _value, int _line) {
  RefBase::LoadByLine(_value, _line);
  Index = GetInt("Index");
  TaskID = GetInt("TaskID");
  Cost = GetInt("Cost");
  OrnamentName = GetString("OrnamentName");
  Desc = GetString("Desc");
  UIName = GetString("UIName");
  OrnType = GetEnum<::OrnType>("OrnType");
  MaxGrade = GetInt("MaxGrade");
  OrnUpgrade = GetEnum<::OrnUpgrade>("OrnUpgrade");
}
