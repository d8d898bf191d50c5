/*
 * Checks how TaskMgr builds its records from the task table and completes them as saved values
 * change. SetUp adds rows before StartGame builds the list, so a test can still prepare saved
 * values in between. A change of level or score then refreshes the tasks of that kind, and one
 * that reaches its condition is saved as complete and announced once with TaskComplete. Tests
 * listen after StartGame, so completions during start-up are not recorded.
 */
#include <gtest/gtest.h>

#include <vector>

#include "economy/GradeMgr.h"
#include "economy/IncomeFixture.h"
#include "economy/ScoreMgr.h"

namespace incometest {
namespace {

RefTask Task(int id, TaskType type, int condition) {
  RefTask t;
  t.TaskId = id;
  t.TaskType = type;
  t.Condition = condition;
  return t;
}

class TaskMgrTest : public IncomeTest {
 protected:
  void SetUp() override {
    IncomeTest::SetUp();
    // The world's unlock tasks (levels 10, 20, 7) plus three of our own.
    tasks.push_back(Task(1, TaskType::GradeNum, 3));
    tasks.push_back(Task(2, TaskType::GradeNum, 5));
    tasks.push_back(Task(4, TaskType::BestScore, 100));
  }
  static TaskMgr& mgr() { return TaskMgr::Instance(); }
  // Only for ids in the table: GetTaskInfo gives null for others.
  static TaskState State(int id) { return mgr().GetTaskInfo(id)->taskState; }
  // The ids of the `TaskComplete` messages, in order.
  std::vector<int> Completed() const {
    std::vector<int> ids;
    for (const auto& e : msgs->entries())
      if (e.type == SendType::TaskComplete) ids.push_back(e.args.Int(0));
    return ids;
  }
};

TEST_F(TaskMgrTest, BuildsOneRecordPerRowInLoadOrder) {
  StartGame();
  std::vector<int> ids;
  for (const auto& t : mgr().taskList) ids.push_back(t->refTask.TaskId);
  // The order is that of the rows, not of the ids: the world's three come first, then the three
  // added in SetUp.
  EXPECT_EQ(ids, (std::vector<int>{101, 102, 201, 1, 2, 4}));
  for (const auto& t : mgr().taskList) EXPECT_EQ(t->taskState, TaskState::Doing) << t->refTask.TaskId;
}

TEST_F(TaskMgrTest, AnUnknownTaskIdGivesNothing) {
  StartGame();
  EXPECT_EQ(mgr().GetTaskInfo(99), nullptr);
  ASSERT_NE(mgr().GetTaskInfo(2), nullptr);
  EXPECT_EQ(mgr().GetTaskInfo(2)->refTask.Condition, 5);
}

TEST_F(TaskMgrTest, ALevelRiseToFiveCompletesEveryLevelTaskUpToFiveExactlyOnce) {
  StartGame();
  msgs->Listen({SendType::TaskComplete});
  GradeMgr::Instance().CurGrade(5);
  // Level 5 meets conditions 3 and 5, while task 201 needs 7.
  EXPECT_EQ(Completed(), (std::vector<int>{1, 2}));
  EXPECT_EQ(State(1), TaskState::Complete);
  EXPECT_EQ(State(2), TaskState::Complete);
  EXPECT_EQ(State(201), TaskState::Doing);
  EXPECT_EQ(mgr().GetTaskInfo(201)->CurValue(), 5);
  EXPECT_TRUE(LocalSave::GetBool("TaskComplete2", false));

  // Another rise refreshes the same tasks again, and those already complete must stay silent.
  GradeMgr::Instance().CurGrade(6);
  EXPECT_EQ(Completed(), (std::vector<int>{1, 2}));
}

TEST_F(TaskMgrTest, CompletionSurvivesARestartWithoutBeingAnnouncedAgain) {
  StartGame();
  GradeMgr::Instance().CurGrade(5);
  QuitAndStartAgain(10);
  msgs->Listen({SendType::TaskComplete});
  // Start-up ran before the recorder was listening, so the list is built once more to show that
  // saved completions are not announced.
  TaskMgr::Instance().InitList();
  EXPECT_TRUE(Completed().empty());
  EXPECT_EQ(State(1), TaskState::Complete);
  EXPECT_EQ(State(2), TaskState::Complete);
  EXPECT_EQ(State(4), TaskState::Doing);
}

TEST_F(TaskMgrTest, ASavedValueAlreadyPastTheConditionCompletesAtStartUp) {
  // Saved before the list exists, so no change message is involved: 4 passes condition 3 but not
  // 5.
  LocalSave::SetInt(TaskType::GradeNum, 4);
  StartGame();
  EXPECT_EQ(State(1), TaskState::Complete);
  EXPECT_EQ(State(2), TaskState::Doing);
}

TEST_F(TaskMgrTest, OnlyTasksOfTheChangedKindAreRefreshed) {
  StartGame();
  msgs->Listen({SendType::TaskComplete});
  LocalSave::SetInt(TaskType::GradeNum, 10);  // written behind the tasks' back
  ScoreMgr::Instance().BestScore(100);
  EXPECT_EQ(Completed(), (std::vector<int>{4}));
  EXPECT_EQ(State(1), TaskState::Doing);

  TaskMgr::TaskValueChange(TaskType::GradeNum);
  // The late refresh picks up the saved level 10 in list order: 101, 201, 1 and 2 are met, while
  // 102 still waits for 20.
  EXPECT_EQ(Completed(), (std::vector<int>{4, 101, 201, 1, 2}));
}

TEST_F(TaskMgrTest, ClearStopsListening) {
  StartGame();
  mgr().Clear();
  GradeMgr::Instance().CurGrade(5);
  EXPECT_EQ(State(1), TaskState::Doing);
  // The records remain after Clear but no longer follow the level, so the value stays where it was
  // at the start.
  EXPECT_EQ(mgr().GetTaskInfo(1)->CurValue(), 0);
}

}  // namespace
}  // namespace incometest
