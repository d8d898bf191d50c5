/*
 * Tracks one task against saved state. Refresh reads the completion flag before the count, because
 * CurValue completes only an open task. Constructing a record can therefore complete the task and
 * send the message at once.
 */
#include "refdata/TaskInfo.h"

#include <limits>
#include <string>

#include "framework/LocalSave.h"
#include "framework/Messages.h"
#include "framework/Send.h"

TaskInfo::TaskInfo(const RefTask& _refTask) : refTask(_refTask) { Refresh(); }

void TaskInfo::CurValue(int v) {
  m_curValue = v;
  if (taskState == TaskState::Doing && refTask.Condition <= v) CompleteTask();
}

void TaskInfo::Refresh() {
  taskState = LocalSave::GetBool(TASK_COMPLETE + std::to_string(refTask.TaskId), false) ? TaskState::Complete
                                                                                        : TaskState::Doing;
  // Task values are counts: never below 0.
  CurValue(LocalSave::GetIntIn(refTask.TaskType, 0, std::numeric_limits<int>::max(), 0));
}

void TaskInfo::CompleteTask() {
  // Must come before Refresh: without the saved flag, Refresh would reopen the task and CurValue
  // would call CompleteTask again without end.
  LocalSave::SetBool(TASK_COMPLETE + std::to_string(refTask.TaskId), true);
  Refresh();
  Send::SendMsg(msg::TaskComplete{refTask.TaskId});
}
