#include "refdata/TaskInfo.h"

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
  CurValue(LocalSave::GetInt(refTask.TaskType, 0));
}

void TaskInfo::CompleteTask() {
  LocalSave::SetBool(TASK_COMPLETE + std::to_string(refTask.TaskId), true);
  Refresh();
  Send::SendMsg(msg::TaskComplete{refTask.TaskId});
}
