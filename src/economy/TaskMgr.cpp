/*
 * Builds one TaskInfo per task row and refreshes those of the matching kind when a TaskValueChange
 * message arrives. The static TaskValueChange just sends that message, so it reaches the records
 * through the subscription made in Init.
 */
#include "economy/TaskMgr.h"

#include "framework/Messages.h"
#include "framework/Send.h"
#include "refdata/RefTask.h"

void TaskMgr::Init() {
  InitList();
  subs.Listen(this, &TaskMgr::OnTaskValueChange);
}

void TaskMgr::Clear() { subs.Clear(); }

void TaskMgr::InitList() {
  // This destroys the old records, so pointers obtained from GetTaskInfo must not be kept across a
  // rebuild.
  taskList.clear();
  for (const RefTask* row : RefTask::All()) taskList.push_back(std::make_unique<TaskInfo>(*row));
}

TaskInfo* TaskMgr::GetTaskInfo(int taskId) const {
  for (const auto& task : taskList)
    if (task->refTask.TaskId == taskId) return task.get();
  return nullptr;
}

void TaskMgr::TaskValueChange(TaskType type) { Send::SendMsg(msg::TaskValueChange{type}); }

void TaskMgr::OnTaskValueChange(const msg::TaskValueChange& m) {
  const TaskType type = m.type;
  for (const auto& task : taskList)
    if (task->refTask.TaskType == type) task->Refresh();
}
