#pragma once
// The progress of one task: the counted value and whether the task is done. Completion is saved
// ("TaskComplete" + id), so it happens once and survives a restart.
#include "refdata/RefTask.h"

class TaskInfo {
 public:
  static constexpr const char* TASK_COMPLETE = "TaskComplete";

  // Creates the record for `_refTask` and reads its saved state.
  explicit TaskInfo(const RefTask& _refTask);

  RefTask refTask;
  TaskState taskState = TaskState::Doing;

  int CurValue() const { return m_curValue; }
  // Stores `v`; completes the task when it is still open and `v` reached the condition.
  void CurValue(int v);
  // Reads the saved completion and the saved counted value (keyed by the task type's name).
  void Refresh();
  // Saves the completion, refreshes and sends `TaskComplete` with the task id.
  void CompleteTask();

 private:
  int m_curValue = 0;
};
