#pragma once
// The reward of a completed survey. Opened with [amount (int), user record
// (std::shared_ptr<Vuxa::UserInfo>, optional)]; without a record the SDK facade's current one is
// paid. Collecting pays the amount as cash, dismissing pays nothing; either way the survey wall
// counts as closed again.
//
// A reward that comes while one shows is added to it. An amount outside 0..RewardWindowArgs::kMaxCash,
// or a second argument that is not a user record, is logged and the window closes at once, paying
// nothing and closing the survey wall.
#include <memory>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/BaseWindow.h"
#include "framework/MsgArgs.h"

namespace Vuxa {
class UserInfo;
}

class CashWindow : public BaseWindowWrapper<CashWindow> {
  ZR_COMPONENT(CashWindow)
 public:
  static constexpr const char* kCashEvent = "Pollra";

  engine::Weak<engine::Button> btn_get;
  engine::Weak<engine::Button> btn_close;
  engine::Weak<engine::Text> txt_amount;
  int value = 0;
  std::shared_ptr<Vuxa::UserInfo> user;

  void InitCtrl() override;
  void OnPreOpenWithParams(const MsgArgs& parms) override;
  void OnOpenWhileOpen(const MsgArgs& parms) override;
  void OnPreOpen() override;
  void InitMsg() override;
  void ClearMsg() override;

  void OnGetClick();
  void OnCloseClick();

 private:
  // The survey wall is no longer open; the window closes.
  void Done();
  bool refused_ = false;
};
