/*
 * Loads a number suffix row: integer id and its text.
 */
#include "refdata/RefUnits.h"

void RefUnits::LoadByLine(const RefRow& _value, int _line) {
  RefBase::LoadByLine(_value, _line);
  UnitsID = GetInt("UnitsID");
  Part = GetString("Part");
}
