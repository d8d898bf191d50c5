#pragma once
// The PayPal-card window the entrance opens: states the card to be won. Opened with [withdrawal
// limit in cents (int)], it reads "Play Zanbury Rails to win ${0} Paypal card!" with the limit in
// whole dollars (1999 → 19); opened without one, the text stays as it was. Collecting closes the
// window with the tip "Not Enough PPCash".
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/BaseWindow.h"

namespace Vuxa {

class PPMain : public BaseWindowWrapper<PPMain> {
 public:
  static constexpr const char* kTypeName = "Vuxa.PPMain";
  const char* TypeName() const override { return kTypeName; }

  engine::Weak<engine::Button> btnCollect;
  engine::Weak<engine::Button> btnClose;
  engine::Weak<engine::Text> txtAmount;

  void InitCtrl() override;
  void OnPreOpenWithParams(const MsgArgs& parms) override;
  void InitMsg() override;
  void ClearMsg() override;
  void OnCollectClick();
  void OnCloseClick();
};

}  // namespace Vuxa
