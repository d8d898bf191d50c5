/*
 * Loads a mesh row: a string key and two floats.
 */
#include "refdata/RefMesh.h"

void RefMesh::LoadByLine(const RefRow& _value, int _line) {
  RefBase::LoadByLine(_value, _line);
  Name = GetString("Name");
  Length = GetFloat("Length");
  StartPosZ = GetFloat("StartPosZ");
}
