#pragma once
// The PayPal-card tasks: a task to be done (its requirements and their progress) pays out a
// PayPal card once the player redeems it.
//
// PPTaskEntrance — the entrance twin for tasks, placed on the main screen beside the PayPal-card
// entrance. It appears once the facade has the account record and a task list, and leads to the
// first task by `taskSort` that is not completed (exchangeStatus 2): its reward "{0}$" on the
// button, the red dot when it can be redeemed. Without such a task a click does nothing.
//
// RewardTask and PPRedeem — one task's detail, opened with [task (std::shared_ptr<BaseTaskItem>)]:
// the reward, one line per requirement ("{0}/{1}" for counted ones, red while short; RewardTask
// also fills its bar, PPRedeem colours an unmet text line red), the history (PPExchangeStatus) and
// the redeem button (PPConfirm), usable only when the task can be redeemed. `UpdateExchangeView`
// (an exchange was made) closes them.
//
// PPExchange — every task of the facade as a button with its reward and red dot, each opening
// PPRedeem; the balance shows the collected PayPal-card cents ("{0}$").
#include <memory>
#include <string>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/BaseWindow.h"
#include "framework/Send.h"
#include "sdk/PPEntrance.h"
#include "sdk/SDKRecords.h"
#include "sdk/VuxaMessages.h"

namespace Vuxa {

class PPTaskEntrance : public PPEntrance {
 public:
  static constexpr const char* kTypeName = "Vuxa.PPTaskEntrance";
  const char* TypeName() const override { return kTypeName; }

  std::shared_ptr<BaseTaskItem> curTask;

  void Refresh() override;
  void OnClickPP() override;
  // The first task by taskSort that is not completed, or none.
  static std::shared_ptr<BaseTaskItem> PickTask(const std::vector<std::shared_ptr<BaseTaskItem>>& tasks);

 protected:
  bool DataReady() const override;
  void OnAppear() override {}
};

// What the two detail windows share; they differ in their control paths and line colouring.
class TaskDetail : public Vuxa::BaseWindow {
 public:
  engine::Weak<engine::Text> txtAmount;
  engine::Weak<engine::Button> btnHistory;
  engine::Weak<engine::Button> btnRedeem;
  engine::Weak<engine::Button> btnClose;
  engine::Weak<engine::GameObject> lineTemplate;
  engine::Weak<engine::GameObject> lineList;
  std::shared_ptr<BaseTaskItem> task;

  void OnPreOpenWithParams(const MsgArgs& parms) override;
  void InitMsg() override;
  void ClearMsg() override;
  void OnUpdateExchangeView();

 protected:
  struct Paths {
    const char* amount;
    const char* history;
    const char* redeem;
    const char* close;
    const char* lineTemplate;
    const char* lineList;
  };
  void Bind(const Paths& paths);
  // Fills one requirement line.
  virtual void FillLine(engine::GameObject* line, const ProgEnt& p) const = 0;

 private:
  Subscriptions subs;
};

class RewardTask : public TaskDetail {
 public:
  static constexpr const char* kTypeName = "Vuxa.RewardTask";
  const char* TypeName() const override { return kTypeName; }
  void InitCtrl() override;

 protected:
  void FillLine(engine::GameObject* line, const ProgEnt& p) const override;
};

class PPRedeem : public TaskDetail {
 public:
  static constexpr const char* kTypeName = "Vuxa.PPRedeem";
  const char* TypeName() const override { return kTypeName; }
  void InitCtrl() override;

 protected:
  void FillLine(engine::GameObject* line, const ProgEnt& p) const override;
};

class PPExchange : public Vuxa::BaseWindow {
 public:
  static constexpr const char* kTypeName = "Vuxa.PPExchange";
  const char* TypeName() const override { return kTypeName; }

  engine::Weak<engine::GameObject> btnExchangeItem;
  engine::Weak<engine::GameObject> content;
  engine::Weak<engine::Button> btnClose;
  engine::Weak<engine::Text> txtPPAmount;

  void InitCtrl() override;
  void OnPreOpenWithParams(const MsgArgs& parms) override;
  void InitMsg() override;
  void ClearMsg() override;
  void Rebuild();

 private:
  Subscriptions subs;
};

}  // namespace Vuxa
