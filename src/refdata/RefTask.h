#pragma once
// Unlock conditions and the task list: a counted value (`TaskType`) and the value that completes
// the task (`Condition`; the player level for `GradeNum`).
#include "refdata/RefBase.h"

class RefTask : public RefRowOf<RefTask, int> {
 public:
  static constexpr const char* kClassName = "RefTask";

  int TaskId = 0;
  ::TaskType TaskType = ::TaskType::Nothing;
  int Condition = 0;

  std::string GetFirstKeyName() const override { return "TaskId"; }
  void LoadByLine(const RefRow& _value, int _line) override;
};
