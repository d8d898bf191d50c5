/*
 * Shows cash-out tasks and their progress, from an entrance button through a list to a detail
 * window. PPTaskEntrance picks one unfinished task and opens RewardTask with it; PPExchange lists
 * the tasks and opens PPRedeem for the one clicked. Both detail windows share TaskDetail, which
 * builds the progress lines and buttons, while each supplies its own object paths and a FillLine
 * step. The task travels as a shared pointer in the window arguments, and the UpdateExchangeView
 * message closes a detail window but rebuilds the list.
 */
#include "sdk/PPTasks.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "framework/EngineExt.h"
#include "framework/WindowMgr.h"
#include "sdk/GameSDK.h"
#include "sdk/SdkWindowKit.h"

namespace Vuxa {

ZR_REGISTER_COMPONENT(PPTaskEntrance)
ZR_REGISTER_COMPONENT(RewardTask)
ZR_REGISTER_COMPONENT(PPRedeem)
ZR_REGISTER_COMPONENT(PPExchange)

namespace {

// Text colour of a progress line whose goal is not met yet.
constexpr engine::Color kShort{250.0f / 255.0f, 16.0f / 255.0f, 0.0f, 1.0f};
constexpr int kCompleted = static_cast<int>(ExchangeStatus::COMPLETED);

// The task is wrapped as exactly a shared_ptr<BaseTaskItem>, the type TaskDetail asks for when it
// unpacks argument 0; the two must change together.
void OpenWithTask(const char* window, const std::shared_ptr<BaseTaskItem>& task) {
  WindowMgr::Instance().OpenWindow(window, MsgArgs::Of(std::any(task)));
}

}  // namespace

// ---- PPTaskEntrance ----

std::shared_ptr<BaseTaskItem> PPTaskEntrance::PickTask(const std::vector<std::shared_ptr<BaseTaskItem>>& tasks) {
  // Sorting works on a copy without null entries, so the SDK's own list keeps its order and the
  // comparison can dereference freely.
  std::vector<std::shared_ptr<BaseTaskItem>> sorted;
  for (const auto& t : tasks)
    if (t) sorted.push_back(t);
  // Stable, so tasks with equal taskSort keep their list order. With sorts 3, 1 and 2, where 1 is
  // completed, the task with sort 2 is picked; if all are completed the result is null.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a->taskSort < b->taskSort; });
  auto it = std::find_if(sorted.begin(), sorted.end(), [](const auto& t) { return t->exchangeStatus != kCompleted; });
  return it == sorted.end() ? nullptr : *it;
}

// Stricter than the base, which needs only the account record: the button waits for a non-empty
// task list too, as its amount comes from a task.
bool PPTaskEntrance::DataReady() const { return GameSDK::user() && !GameSDK::taskList().empty(); }

void PPTaskEntrance::Refresh() {
  curTask = PickTask(GameSDK::taskList());
  // With no open task the last amount stays on the button, the red dot goes out, and OnClickPP
  // does nothing because curTask is null.
  if (!curTask) {
    SdkWindowKit::SetActive(imgRedTip.Get(), false);
    return;
  }
  SdkWindowKit::SetText(txtPPAmount.Get(), SdkWindowKit::PPAmountText(curTask->rewardAmount));
  SdkWindowKit::SetActive(imgRedTip.Get(), GameSDK::CanRedeem(*curTask));
}

void PPTaskEntrance::OnClickPP() {
  if (!curTask) return;
  SdkWindowKit::PlayClick();
  OpenWithTask("RewardTask", curTask);
}

// ---- RewardTask and PPRedeem ----

void TaskDetail::Bind(const Paths& p) {
  engine::GameObject* root = gameObject();
  const std::string who = WindowName();
  txtAmount.Reset(EngineExt::NeedChildControl<engine::Text>(root, p.amount, who, "Text"));
  btnHistory.Reset(EngineExt::NeedChildControl<engine::Button>(root, p.history, who, "Button"));
  btnRedeem.Reset(EngineExt::NeedChildControl<engine::Button>(root, p.redeem, who, "Button"));
  btnClose.Reset(EngineExt::NeedChildControl<engine::Button>(root, p.close, who, "Button"));
  lineTemplate.Reset(EngineExt::NeedChildControl<engine::GameObject>(root, p.lineTemplate, who, "object"));
  lineList.Reset(EngineExt::NeedChildControl<engine::GameObject>(root, p.lineList, who, "object"));
  // The template is only a pattern to copy; each copy is switched on separately when the lines are
  // built.
  SdkWindowKit::SetActive(lineTemplate.Get(), false);
}

void TaskDetail::OnPreOpenWithParams(const MsgArgs& parms) {
  // Lines of an earlier opening go first, even when no task follows, so reopening never adds to
  // old ones.
  SdkWindowKit::ClearChildren(lineList.Get());
  const auto* held = SdkWindowKit::ObjAt<std::shared_ptr<BaseTaskItem>>(parms, 0);
  task = held ? *held : nullptr;
  if (!task) {
    engine::log::Error(WindowName() + ": opened without a task; the window closes");
    CloseWindow();
    return;
  }
  SdkWindowKit::SetText(txtAmount.Get(), SdkWindowKit::PPAmountText(task->rewardAmount));
  engine::GameObject* tpl = lineTemplate.Get();
  engine::GameObject* list = lineList.Get();
  if (tpl && list)
    for (const ProgEnt& p : task->GetProgress()) {
      engine::GameObject* line = engine::GameObject::Instantiate(tpl, list);
      if (!line) continue;
      line->SetActive(true);
      SdkWindowKit::SetText(SdkWindowKit::TextIn(line, "txtDesc"), p.desc);
      engine::Text* prog = SdkWindowKit::TextIn(line, "txtProg");
      // A negative prog marks a line without a count, which shows descTarget instead. For prog 3
      // and target 5 the text is "3/5" in the short colour; at 5 of 5 the copy keeps the
      // template's colour.
      SdkWindowKit::SetText(prog, p.prog >= 0 ? fmt::format("{0}/{1}", p.prog, p.target) : p.descTarget);
      if (prog && p.prog >= 0 && p.prog < p.target) prog->color = kShort;
      // Runs after the common text and colour are set, so a derived window can still override
      // them.
      FillLine(line, p);
    }
  if (engine::Button* b = btnRedeem.Get()) b->SetInteractable(GameSDK::CanRedeem(*task));
}

void TaskDetail::InitMsg() {
  // A window that is not open hooks no buttons and takes no messages.
  if (!hasOpen) return;
  SdkWindowKit::Hook(btnHistory.Get(), this, [this] {
    SdkWindowKit::PlayClick();
    if (task) WindowMgr::Instance().OpenWindow("PPExchangeStatus", MsgArgs::Of(task->taskId));
  });
  SdkWindowKit::Hook(btnRedeem.Get(), this, [this] {
    SdkWindowKit::PlayClick();
    if (task) WindowMgr::Instance().OpenWindow("PPConfirm", MsgArgs::Of(task->taskId));
  });
  SdkWindowKit::Hook(btnClose.Get(), this, [this] {
    SdkWindowKit::PlayClick();
    CloseWindow();
  });
  subs.Listen<msg::UpdateExchangeView>(this, &TaskDetail::OnUpdateExchangeView);
}

void TaskDetail::ClearMsg() {
  SdkWindowKit::Unhook(btnHistory.Get(), this);
  SdkWindowKit::Unhook(btnRedeem.Get(), this);
  SdkWindowKit::Unhook(btnClose.Get(), this);
  subs.Clear();
}

// The lines are built only on opening, so the window closes rather than go on showing old
// progress.
void TaskDetail::OnUpdateExchangeView() { CloseWindow(); }

void RewardTask::InitCtrl() {
  Bind({"imgBg/txtRewardAmount", "imgBg/btnHistory", "imgBg/btnRedeem", "imgBg/btnClose", "imgBg/tmplItem",
        "imgBg/itemLayout"});
}

// Sets the line's bar from its progress: 3 of 5 gives 0.6. A target of 0 or less counts as full,
// which also keeps the division from a zero divisor.
void RewardTask::FillLine(engine::GameObject* line, const ProgEnt& p) const {
  engine::GameObject* bar = line->Find("imgBg/imgProg");
  auto* fill = bar ? bar->GetComponent<engine::Image>() : nullptr;
  if (!fill) return;
  // A text line has no count: its bar is full once it is met.
  const float amount = p.prog < 0      ? (p.completed ? 1.0f : 0.0f)
                       : p.target <= 0 ? 1.0f
                                       : static_cast<float>(p.prog) / static_cast<float>(p.target);
  fill->SetFillAmount(amount);
}

void PPRedeem::InitCtrl() {
  Bind({"bg/imgPPcard/txtCost", "bg/btnHistory", "bg/btnRedeem", "bg/btnClose", "taskItem",
        "bg/scrList/Viewport/Content"});
}

void PPRedeem::FillLine(engine::GameObject* line, const ProgEnt& p) const {
  engine::Text* prog = SdkWindowKit::TextIn(line, "txtProg");
  // Covers the lines TaskDetail leaves uncoloured: those without a count, judged by their
  // completed flag instead of by numbers.
  if (prog && p.prog < 0 && !p.completed) prog->color = kShort;
}

// ---- PPExchange ----

void PPExchange::InitCtrl() {
  engine::GameObject* root = gameObject();
  btnExchangeItem.Reset(
      EngineExt::NeedChildControl<engine::GameObject>(root, "btnExchangeItem", "PPExchange", "object"));
  content.Reset(
      EngineExt::NeedChildControl<engine::GameObject>(root, "scrList/Viewport/Content", "PPExchange", "object"));
  btnClose.Reset(EngineExt::NeedChildControl<engine::Button>(root, "btnClose", "PPExchange", "Button"));
  txtPPAmount.Reset(EngineExt::NeedChildControl<engine::Text>(root, "Image/txtPPAmount", "PPExchange", "Text"));
  SdkWindowKit::SetActive(btnExchangeItem.Get(), false);
}

void PPExchange::OnPreOpenWithParams(const MsgArgs& /*parms*/) {
  engine::Weak<PPExchange> self(this);
  GameSDK::UpdateSDKData([self] {
    // The answer may come after the window was closed or destroyed, so both are checked before the
    // list is touched.
    if (PPExchange* w = self.Get(); w && w->hasOpen) w->Rebuild();
  });
}

// Serves both the SDK answer and UpdateExchangeView. It clears the list before filling it, so
// repeated calls do not duplicate items.
void PPExchange::Rebuild() {
  if (auto user = GameSDK::user())
    SdkWindowKit::SetText(txtPPAmount.Get(), SdkWindowKit::PPAmountText(user->rewardAmount));
  SdkWindowKit::ClearChildren(content.Get());
  engine::GameObject* tpl = btnExchangeItem.Get();
  engine::GameObject* list = content.Get();
  if (!tpl || !list) return;
  for (const std::shared_ptr<BaseTaskItem>& t : GameSDK::taskList()) {
    if (!t) continue;
    engine::GameObject* item = engine::GameObject::Instantiate(tpl, list);
    if (!item) continue;
    item->SetActive(true);
    SdkWindowKit::SetText(SdkWindowKit::TextIn(item, "txtCost"), SdkWindowKit::PPAmountText(t->rewardAmount));
    SdkWindowKit::SetActive(item->Find("imgRedTip"), GameSDK::CanRedeem(*t));
    // The handler holds its own shared pointer to the task, so a click still has a valid task
    // after the SDK's list has changed.
    SdkWindowKit::Hook(item->GetComponent<engine::Button>(), this, [t] {
      SdkWindowKit::PlayClick();
      OpenWithTask("PPRedeem", t);
    });
  }
}

void PPExchange::InitMsg() {
  if (!hasOpen) return;
  SdkWindowKit::Hook(btnClose.Get(), this, [this] {
    SdkWindowKit::PlayClick();
    CloseWindow();
  });
  subs.Listen<msg::UpdateExchangeView>(this, &PPExchange::Rebuild);
}

void PPExchange::ClearMsg() {
  SdkWindowKit::Unhook(btnClose.Get(), this);
  subs.Clear();
}

}  // namespace Vuxa
