#pragma once
// The task records, one per task row in load order. A task completes once the counted value of
// its kind reaches the row's condition; purchases read a task's condition as their unlock level.
#include <memory>
#include <vector>

#include "framework/Messages.h"
#include "framework/Send.h"
#include "framework/Singleton.h"
#include "refdata/RefEnums.h"
#include "refdata/TaskInfo.h"

class TaskMgr : public Singleton<TaskMgr> {
 public:
  // Builds the list and registers `OnTaskValueChange` on `TaskValueChange`.
  void Init();
  void Clear();
  // Rebuilds one record per task row, each refreshed from the saved state.
  void InitList();

  // The first record with that task id; nothing when no row has it.
  TaskInfo* GetTaskInfo(int taskId) const;
  // Announces that the counted value of `type` changed (sends `TaskValueChange`).
  static void TaskValueChange(TaskType type);
  // Refreshes every record of the kind named by the message's one argument.
  void OnTaskValueChange(const msg::TaskValueChange& m);

  std::vector<std::unique_ptr<TaskInfo>> taskList;

 private:
  Subscriptions subs;
};
