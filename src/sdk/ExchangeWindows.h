#pragma once
// The windows that finish a withdrawal, each a pair of twins: the gift-card mall's (CashConfirm,
// CashExchangeStatus) and the PayPal-card tasks' (PPConfirm, PPExchangeStatus). Every request
// waits behind the loading overlay, which gives the screen back on its own when the SDK never
// answers; an answer that comes later is still shown.
//
// Confirmation, opened with [taskId (string)]: the player types an e-mail address, accepts the
// terms (the confirm button is usable exactly while the toggle is on) and may have a verification
// code sent. An empty address gives "please input your email address" (before the terms are
// checked: "Please read the term."); an address that is not an e-mail address (the pattern below,
// at most 254 characters) gives "Incorrect email address." without asking the SDK. Confirming
// sends the typed verification code through `exchange`, or, when none was typed,
// `exchangeOldVersion`; code 0 closes the window, refreshes the SDK data and then sends
// `UpdateExchangeView`; 402 shows nothing; 403 "Incorrect email address."; 404 "Incorrect
// Verification code."; anything else "Please check your network.". The address and the code are
// never written to the log and never saved.
//
// History, opened with [taskId (string)]: one line per exchange of the item, in the order the SDK
// sent them, with the date ("dd/MM/yyyy", local time), the amount (the gift card's `cashAmount`
// as "${0}", the PayPal card's `exchangeAmount` as "{0}$") and the state. A failed exchange's
// state is bold red with a question mark, and a tap explains it (`userTips`, or the default
// explanation naming the operator's support address).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/BaseWindow.h"
#include "sdk/SDKRecords.h"

namespace Vuxa {

namespace exchange_text {
inline constexpr const char* kNoAddress = "please input your email address";
inline constexpr const char* kReadTerms = "Please read the term.";
inline constexpr const char* kNetwork = "Please check your network.";
inline constexpr const char* kBadAddress = "Incorrect email address.";
inline constexpr const char* kBadCode = "Incorrect Verification code.";
// The longest address a mail system takes.
inline constexpr size_t kMaxAddress = 254;

// The address without its surrounding white space when it is an e-mail address, else none.
std::optional<std::string> CheckedAddress(std::string_view typed);
// The message box after a verification code was sent to `address`.
std::string CodeSentText(std::string_view address);
// What a failed exchange's tip says when the SDK gave no explanation.
std::string DefaultFailedTips(std::string_view supportEmail);
// The tip after an exchange answered with `code`; empty for none (402) and for success (0).
std::string ExchangeCodeTip(int code);
// "dd/MM/yyyy" of a time in milliseconds since 1970-01-01 UTC, in local time; empty (and a
// warning in the log) for a time outside the years 1970 to 9999.
std::string DateText(int64_t ms);
}  // namespace exchange_text

// One implementation for both confirmation twins; they differ only in the window they close.
class ExchangeConfirm : public Vuxa::BaseWindow {
 public:
  engine::Weak<engine::InputField> inAccount;
  engine::Weak<engine::InputField> inVerification;
  engine::Weak<engine::Toggle> toggle;
  engine::Weak<engine::Button> btnLabel;
  engine::Weak<engine::Button> btnSend;
  engine::Weak<engine::Button> btnConfirm;
  engine::Weak<engine::Button> btnClose;
  std::string taskId;

  void InitCtrl() override;
  void OnPreOpenWithParams(const MsgArgs& parms) override;
  void InitMsg() override;
  void ClearMsg() override;
  void Update() override;

  void OnLabelClick();
  void OnSendClick();
  void OnConfirmClick();
  void OnCloseClick();

 private:
  // The typed address when it may be sent; otherwise shows why not and gives none.
  std::optional<std::string> ReadAddress(bool checkTerms);
};

class CashConfirm : public ExchangeConfirm {
 public:
  static constexpr const char* kTypeName = "Vuxa.CashConfirm";
  const char* TypeName() const override { return kTypeName; }
};

class PPConfirm : public ExchangeConfirm {
 public:
  static constexpr const char* kTypeName = "Vuxa.PPConfirm";
  const char* TypeName() const override { return kTypeName; }
};

// One implementation for both history twins; they differ in the amount column.
class ExchangeStatusList : public Vuxa::BaseWindow {
 public:
  engine::Weak<engine::GameObject> statusItem;
  engine::Weak<engine::GameObject> content;
  engine::Weak<engine::Button> btnOk;
  engine::Weak<engine::Button> btnClose;
  std::string taskId;

  void InitCtrl() override;
  void OnPreOpenWithParams(const MsgArgs& parms) override;
  void InitMsg() override;
  void ClearMsg() override;

  // The amount column of one exchange.
  virtual std::string AmountText(const ExchangeItem& item) const = 0;
  // Adds one history line.
  void AddLine(const ExchangeItem& item);
  // The history lines shown.
  int LineCount() const;
  // Logs the lines as shown ("CashExchangeStatus of <taskId> shows 1 line(s): 1: 26/12/2026 $5
  // Redeeming") and, once the window is open, where they are.
  void LogLines();

 private:
  uint64_t opening_ = 0;  // answers of an earlier opening are dropped
};

class CashExchangeStatus : public ExchangeStatusList {
 public:
  static constexpr const char* kTypeName = "Vuxa.CashExchangeStatus";
  const char* TypeName() const override { return kTypeName; }
  std::string AmountText(const ExchangeItem& item) const override;
};

class PPExchangeStatus : public ExchangeStatusList {
 public:
  static constexpr const char* kTypeName = "Vuxa.PPExchangeStatus";
  const char* TypeName() const override { return kTypeName; }
  std::string AmountText(const ExchangeItem& item) const override;
};

}  // namespace Vuxa
