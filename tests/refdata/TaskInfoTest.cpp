// Task records: completion once, saved, and read back after a restart.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Prefs.h"
#include "framework/LocalSave.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "refdata/TaskInfo.h"
#include "support/GameFixture.h"

namespace {

// Keeps the ids of TaskComplete messages in order of arrival. Tests compare the whole vector, so a
// repeated completion shows up: {12} passes where {12, 12} would fail.
struct TaskListener {
  std::vector<int> completed;
  void OnTaskComplete(const msg::TaskComplete& m) { completed.push_back(m.taskId); }
};

class TaskInfoTest : public zrtest::EngineTest {
 protected:
  void SetUp() override {
    zrtest::EngineTest::SetUp();
    // The listener is registered before a test builds its TaskInfo, so a completion sent during
    // construction would be recorded too.
    Send::RegisterMsg(&listener, &TaskListener::OnTaskComplete);
    row.TaskId = 12;
    row.TaskType = TaskType::GradeNum;
    row.Condition = 5;
  }
  TaskListener listener;
  RefTask row;
};

TEST_F(TaskInfoTest, FreshTaskIsOpenWithValueZero) {
  TaskInfo task(row);
  EXPECT_EQ(task.taskState, TaskState::Doing);
  EXPECT_EQ(task.CurValue(), 0);
  EXPECT_TRUE(listener.completed.empty());
  EXPECT_STREQ(TaskInfo::TASK_COMPLETE, "TaskComplete");
}

TEST_F(TaskInfoTest, ReachingTheConditionCompletesOnce) {
  TaskInfo task(row);
  task.CurValue(4);
  EXPECT_EQ(task.taskState, TaskState::Doing);
  task.CurValue(5);
  EXPECT_EQ(task.taskState, TaskState::Complete);
  task.CurValue(9);
  task.CurValue(2);  // a smaller value changes the value but not the state
  EXPECT_EQ(task.CurValue(), 2);
  EXPECT_EQ(task.taskState, TaskState::Complete);
  EXPECT_EQ(listener.completed, std::vector<int>{12});
  // The saved key is TASK_COMPLETE followed by the task id, here "TaskComplete" and 12.
  EXPECT_TRUE(LocalSave::GetBool("TaskComplete12", false));
}

TEST_F(TaskInfoTest, CompletionSurvivesARestart) {
  zrtest::TempDir dir;
  const std::string file = dir.str() + "/prefs.db";
  engine::Prefs().Open(file);
  {
    TaskInfo task(row);
    task.CurValue(6);
    ASSERT_EQ(task.taskState, TaskState::Complete);
  }
  // The flush comes before the reset, and the same file is opened again, so the second record can
  // learn of the completion only from the file.
  engine::Prefs().Flush();
  engine::ResetPrefs();
  engine::Prefs().Open(file);
  // Dropping the first run's message leaves the list to the second record. Its value of 10 is
  // above the condition of 5, yet it must send nothing.
  listener.completed.clear();
  TaskInfo again(row);
  EXPECT_EQ(again.taskState, TaskState::Complete);
  again.CurValue(10);
  EXPECT_TRUE(listener.completed.empty());
}

TEST_F(TaskInfoTest, RefreshReadsTheCountedValueByTheTaskTypeName) {
  LocalSave::SetInt(TaskType::GradeNum, 3);
  TaskInfo task(row);
  EXPECT_EQ(task.CurValue(), 3);
  EXPECT_EQ(task.taskState, TaskState::Doing);
  LocalSave::SetInt("GradeNum", 7);
  task.Refresh();
  // The saved value reached the condition, so the refresh completed the task.
  EXPECT_EQ(task.CurValue(), 7);
  EXPECT_EQ(task.taskState, TaskState::Complete);
  EXPECT_EQ(listener.completed, std::vector<int>{12});
}

TEST_F(TaskInfoTest, OtherKindsCountTheirOwnValue) {
  row.TaskType = TaskType::BestScore;
  // 50 is well past the condition of 5, so a BestScore task that read this key would complete.
  LocalSave::SetInt("GradeNum", 50);
  TaskInfo task(row);
  EXPECT_EQ(task.CurValue(), 0);
  EXPECT_EQ(task.taskState, TaskState::Doing);
}

}  // namespace
