/*
 * Loads a task row: id, counted type and completing value.
 */
#include "refdata/RefTask.h"

void RefTask::LoadByLine(const RefRow& _value, int _line) {
  RefBase::LoadByLine(_value, _line);
  TaskId = GetInt("TaskId");
  TaskType = GetEnum<::TaskType>("TaskType");
  Condition = GetInt("Condition");
}
