// The PayPal-card task windows: the task entrance on the main screen and its pick, one task's
// detail (RewardTask, PPRedeem) with its requirement lines and its ways on to the history and
// the confirmation, the task list (PPExchange), and the facade's task list they read.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CashOutFixture.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "sdk/ExchangeWindows.h"
#include "sdk/PPTasks.h"
#include "sdk/PlayerSource.h"
#include "sdk/SdkWindowKit.h"

namespace {

using Vuxa::BaseTaskItem;
using Vuxa::PPTaskEntrance;
using Vuxa::TaskItem;

// One number fills both the reward and the target amount; the last three arguments, the needed
// days, level and used items, stay at 1 because the pick tests below turn only on sort and status.
std::shared_ptr<BaseTaskItem> Task(std::string id, int sort, int status, int reward = 100) {
  return std::make_shared<TaskItem>(std::move(id), sort, status, reward, reward, 1, 1, 1);
}

// Each row gives a list and the id expected from it. Only status 2 keeps a task out: the rows pick
// tasks with status 0, 1 and 4, and a null entry in the list is passed over. In the third row b
// has the lowest sort, 1, but is completed, so c with 2 wins over a with 3.
TEST(PPTaskPick, SkipsCompletedTasksAndTakesTheLowestSort) {
  struct Case {
    std::vector<std::shared_ptr<BaseTaskItem>> tasks;
    const char* picked;  // "" for none
  };
  const Case cases[] = {
      {{}, ""},
      {{Task("a", 1, 2)}, ""},
      {{Task("a", 3, 0), Task("b", 1, 2), Task("c", 2, 1)}, "c"},
      {{Task("a", 5, 0), Task("b", 5, 3)}, "a"},  // equal sorts keep their order
      {{Task("a", 2, 0), nullptr, Task("b", -1, 4)}, "b"},
  };
  for (const Case& c : cases) {
    auto picked = PPTaskEntrance::PickTask(c.tasks);
    // The conditional yields a std::string, so this compares text and not pointers, and an empty
    // pick shows up as "".
    EXPECT_EQ(picked ? picked->taskId : "", c.picked) << c.picked;
  }
}

class PPTasksTest : public cashouttest::CashOutTest {
 protected:
  // Puts a known account record straight into the facade's state, so no SDK answer is needed
  // before a window or the entrance reads it. The numbers are chosen to meet Redeemable() fully
  // and Short() in one point only.
  void SetUp() override {
    CashOutTest::SetUp();
    // A player who has done most of what the tasks ask.
    auto user = std::make_shared<Vuxa::UserInfo>();
    user->onlineDayNum = 5;
    user->usePropNum = 3;
    user->rewardAmount = 150;
    Vuxa::gamesdk_detail::State::Instance().user = user;
    // Kept so that the tasks below can ask for exactly this level or one more, whatever level the
    // fixture's game starts at.
    level = Vuxa::PlayerSource::CurrentLevel();
  }
  // Replaces the facade's list without telling anyone. A test must then call Refresh() or send
  // UpdateExchangeView before it looks at what is shown.
  static void SetTasks(std::vector<std::shared_ptr<BaseTaskItem>> tasks) {
    Vuxa::gamesdk_detail::State::Instance().taskList = std::move(tasks);
  }
  template <class T>
  T* OpenWithTask(const char* name, std::shared_ptr<BaseTaskItem> task) {
    // std::any remembers the exact type it holds. The parameter has already turned a TaskItem
    // pointer into a BaseTaskItem pointer, so every test hands the window the same type.
    return OpenSdk<T>(name, MsgArgs::Of(std::any(std::move(task))));
  }
  static engine::GameObject* Child(engine::GameObject* list, int i) {
    return list->transform().GetChild(i)->gameObject();
  }
  static engine::Text* TextOf(engine::GameObject* go, const char* path) { return Vuxa::SdkWindowKit::TextIn(go, path); }
  // A task the player can redeem at once (every count met), and one that is short.
  std::shared_ptr<TaskItem> Redeemable(const char* id = "ok") const {
    // Reward 100 against 150 collected, 5 days of 5, the current level and 3 items of 3: three of
    // the four needs are met exactly, so this also covers the equal case.
    return std::make_shared<TaskItem>(id, 1, 0, 100, 100, 5, level, 3);
  }
  std::shared_ptr<TaskItem> Short(const char* id = "short") const {
    // Days 5 of 9, one level short and 150 of 500 collected; only the items, 3 of 3, are met. Its
    // sort of 2 places it behind Redeemable() with 1.
    return std::make_shared<TaskItem>(id, 2, 0, 500, 500, 9, level + 1, 3);
  }
  int level = 0;
};

TEST_F(PPTasksTest, TheEntranceShowsOnTheMainScreenWithTheSimulatorsFirstTask) {
  auto* e = eng().scene().FindObjectOfType<PPTaskEntrance>(true);
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(e->ButtonShown());
  ASSERT_NE(e->curTask, nullptr);
  EXPECT_EQ(e->curTask->taskId, "vuxa-simu-pp-1");
  EXPECT_EQ(e->txtPPAmount.Get()->text, "0.5$");
  EXPECT_EQ(CountOf(Points(), "ppEntranceAppear"), 0u);
  // The PayPal-card entrance beside it still shows the balance.
  auto* pp = eng().scene().FindObjectOfType<Vuxa::PPEntrance>(true);
  ASSERT_NE(pp, nullptr);
  EXPECT_NE(pp->TypeName(), e->TypeName());
}

TEST_F(PPTasksTest, TheEntranceLeadsToItsTaskAndShowsWhetherItCanBeRedeemed) {
  auto* e = eng().scene().FindObjectOfType<PPTaskEntrance>(true);
  ASSERT_NE(e, nullptr);
  // The completed task has the lowest sort, 0, and is skipped; of the other two a has sort 1 and b
  // has 2, so a is picked although it stands last.
  SetTasks({Short("b"), Task("done", 0, 2), Redeemable("a")});
  e->Refresh();
  EXPECT_EQ(e->curTask->taskId, "a");
  EXPECT_EQ(e->txtPPAmount.Get()->text, "1$");
  EXPECT_TRUE(Shown(e->imgRedTip.Get()));
  e->OnClickPP();
  RunFor(0.6);
  auto* w = sdkWindows().GetWindow<Vuxa::RewardTask>();
  ASSERT_TRUE(SdkOpen("RewardTask"));
  EXPECT_EQ(w->task->taskId, "a");
  // Closed before the second half, so that the last check can only find a window opened by the
  // second click.
  sdkWindows().CloseWindow("RewardTask");
  RunFor(0.6);

  // With nothing but a completed task left there is no current task: the red tip goes out and a
  // click opens no window.
  SetTasks({Task("done", 0, 2)});
  e->Refresh();
  EXPECT_EQ(e->curTask, nullptr);
  EXPECT_FALSE(Shown(e->imgRedTip.Get()));
  e->OnClickPP();
  RunFor(0.6);
  EXPECT_FALSE(SdkOpen("RewardTask"));
}

TEST_F(PPTasksTest, RewardTaskListsTheRequirementsAndLeadsOnToHistoryAndConfirmation) {
  // The amounts are in hundredths, so the reward of 500 reads as "5$" and the 150 collected of 500
  // as "1.5/5".
  auto* w = OpenWithTask<Vuxa::RewardTask>("RewardTask", Short());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->txtAmount.Get()->text, "5$");
  engine::GameObject* list = w->lineList.Get();
  ASSERT_EQ(list->transform().childCount(), 4);
  const engine::Color red{250.0f / 255.0f, 16.0f / 255.0f, 0, 1};
  // Active days 5 of 9: short, red, bar at 5/9.
  EXPECT_EQ(TextOf(Child(list, 0), "txtDesc")->text, "Active days");
  EXPECT_EQ(TextOf(Child(list, 0), "txtProg")->text, "5/9");
  EXPECT_EQ(TextOf(Child(list, 0), "txtProg")->color, red);
  EXPECT_FLOAT_EQ(Child(list, 0)->Find("imgBg/imgProg")->GetComponent<engine::Image>()->fillAmount(), 5.0f / 9.0f);
  // Items used 3 of 3: met, not red.
  EXPECT_EQ(TextOf(Child(list, 2), "txtProg")->text, "3/3");
  EXPECT_NE(TextOf(Child(list, 2), "txtProg")->color, red);
  // The collected amount is a text line: never coloured here.
  EXPECT_EQ(TextOf(Child(list, 3), "txtProg")->text, "1.5/5");
  // The amount is short as well, 150 of 500, yet this window leaves the line as it is; PPRedeem
  // colours the same line red.
  EXPECT_NE(TextOf(Child(list, 3), "txtProg")->color, red);
  EXPECT_FALSE(w->btnRedeem.Get()->interactable());

  ASSERT_TRUE(w->btnHistory.Get()->Click());
  RunFor(0.6);
  EXPECT_TRUE(SdkOpen("PPExchangeStatus"));
  // The history window asks for the records of this one task, so the id has to travel from the
  // detail through the new window into the request.
  EXPECT_EQ(LastParams("exchangeSingleHistroy").value("taskId", ""), "short");
  sdkWindows().CloseWindow("PPExchangeStatus");
  // The test gives the history request no answer, so it closes the loading window by hand before
  // going on.
  sdkWindows().CloseWindow("Loading");
  RunFor(0.6);

  sdkWindows().CloseWindow("RewardTask");
  RunFor(0.6);
  w = OpenWithTask<Vuxa::RewardTask>("RewardTask", Redeemable());
  ASSERT_EQ(w->lineList.Get()->transform().childCount(), 4);  // the earlier lines are gone
  ASSERT_TRUE(w->btnRedeem.Get()->interactable());
  ASSERT_TRUE(w->btnRedeem.Get()->Click());
  RunFor(0.6);
  auto* confirm = sdkWindows().GetWindow<Vuxa::PPConfirm>();
  ASSERT_TRUE(SdkOpen("PPConfirm"));
  EXPECT_EQ(confirm->taskId, "ok");

  // An exchange was made: the detail closes.
  Vuxa::Send::SendMsg(Vuxa::msg::UpdateExchangeView{});
  RunFor(0.6);
  EXPECT_FALSE(SdkOpen("RewardTask"));
}

TEST_F(PPTasksTest, PPRedeemColoursAnUnmetTextLine) {
  auto* w = OpenWithTask<Vuxa::PPRedeem>("PPRedeem", Short());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->txtAmount.Get()->text, "5$");
  engine::GameObject* list = w->lineList.Get();
  ASSERT_EQ(list->transform().childCount(), 4);
  const engine::Color red{250.0f / 255.0f, 16.0f / 255.0f, 0, 1};
  EXPECT_EQ(TextOf(Child(list, 3), "txtProg")->color, red);
  EXPECT_EQ(TextOf(Child(list, 0), "txtProg")->color, red);
  EXPECT_NE(TextOf(Child(list, 2), "txtProg")->color, red);
  ASSERT_TRUE(w->btnHistory.Get()->interactable());
}

TEST_F(PPTasksTest, PPExchangeListsEveryTaskWithItsRewardAndRedDot) {
  // Marks the calls sent so far, so that the answers below go to the calls made by opening this
  // window.
  const size_t mark = sent.size();
  auto* w = OpenSdk<Vuxa::PPExchange>("PPExchange", {});
  ASSERT_NE(w, nullptr);
  // It refreshes the SDK data first, then shows what came.
  AnswerSince(mark, {"getUserInfo"}, R"({"code":0,"data":{"rewardAmount":150,"onlineDayNum":5,"usePropNum":3}})");
  // The other three calls are answered with empty text. The window must still finish its refresh
  // and show the balance, here with no rows.
  AnswerSince(mark, {"getTaskList", "getCheckInList", "getOnlineParams"}, "");
  EXPECT_EQ(w->txtPPAmount.Get()->text, "1.5$");
  EXPECT_EQ(w->content.Get()->transform().childCount(), 0);
  // An exchange elsewhere shows the list again.
  SetTasks({Redeemable("a"), Short("b")});
  // The rows are checked with no frame run in between, so the list has to be rebuilt while the
  // message is being sent.
  Vuxa::Send::SendMsg(Vuxa::msg::UpdateExchangeView{});
  engine::GameObject* list = w->content.Get();
  ASSERT_EQ(list->transform().childCount(), 2);
  EXPECT_EQ(TextOf(Child(list, 0), "txtCost")->text, "1$");
  EXPECT_TRUE(Shown(Child(list, 0)->Find("imgRedTip")));
  EXPECT_EQ(TextOf(Child(list, 1), "txtCost")->text, "5$");
  EXPECT_FALSE(Shown(Child(list, 1)->Find("imgRedTip")));
  // A row is itself the button. Clicking the second one must open the detail with b, which shows
  // that each row keeps its own task.
  ASSERT_TRUE(Child(list, 1)->GetComponent<engine::Button>()->Click());
  RunFor(0.6);
  ASSERT_TRUE(SdkOpen("PPRedeem"));
  EXPECT_EQ(sdkWindows().GetWindow<Vuxa::PPRedeem>()->task->taskId, "b");
}

TEST_F(PPTasksTest, ADetailOpenedWithoutATaskClosesWithALogLine) {
  for (const char* name : {"RewardTask", "PPRedeem"}) {
    engine::LogCapture cap;
    // The argument is there but holds a string and not a task pointer, so the window has to check
    // the type and not just whether something was passed.
    sdkWindows().OpenWindow(name, MsgArgs::Of(std::string("not a task")));
    RunFor(0.6);
    EXPECT_FALSE(SdkOpen(name)) << name;
    EXPECT_TRUE(cap.Contains("opened without a task")) << name;
  }
}

TEST_F(PPTasksTest, TheFacadeDropsATaskWithoutAnId) {
  engine::LogCapture cap;
  bool done = false;
  Vuxa::GameSDK::UpdateTaskList([&] { done = true; });
  // One good entry, one with no id and one with an empty id. Both bad ones are dropped with a
  // warning each, hence the count of 2, and the rest of the answer is still used.
  Answer("getTaskList", R"({"code":0,"data":[{"taskId":"a","taskSort":2},{"taskSort":1},{"taskId":"","taskSort":3}]})");
  ASSERT_TRUE(done);
  ASSERT_EQ(Vuxa::GameSDK::taskList().size(), 1u);
  EXPECT_EQ(Vuxa::GameSDK::taskList()[0]->taskId, "a");
  EXPECT_EQ(cap.Count(engine::LogLevel::Warn, "GameSDK: a PayPal-card task without a taskId is dropped"), 2);
}

}  // namespace
