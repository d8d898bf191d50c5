#include "economy/TaskMgr.h"

#include "framework/Send.h"
#include "refdata/RefTask.h"

void TaskMgr::Init() {
  InitList();
  Send::RegisterMsg(SendType::TaskValueChange, BroadcastCallBack(this, &TaskMgr::OnTaskValueChange));
}

void TaskMgr::Clear() {
  Send::UnregisterMsg(SendType::TaskValueChange, BroadcastCallBack(this, &TaskMgr::OnTaskValueChange));
}

void TaskMgr::InitList() {
  taskList.clear();
  for (const RefTask* row : RefTask::All()) taskList.push_back(std::make_unique<TaskInfo>(*row));
}

TaskInfo* TaskMgr::GetTaskInfo(int taskId) const {
  for (const auto& task : taskList)
    if (task->refTask.TaskId == taskId) return task.get();
  return nullptr;
}

void TaskMgr::TaskValueChange(TaskType type) { Send::SendMsgWith(SendType::TaskValueChange, type); }

void TaskMgr::OnTaskValueChange(const MsgArgs& args) {
  const TaskType type = args.Enum<TaskType>(0);
  for (const auto& task : taskList)
    if (task->refTask.TaskType == type) task->Refresh();
}
