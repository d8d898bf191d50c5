/*
 * Runs the last steps of an exchange: a form that takes an e-mail address and a code, and a list
 * of past exchanges. Each request to the SDK goes through WindowMgr's LoadingCall, and its answer
 * first finishes the CallEnt and then acts on the result. Answers may come after the window has
 * closed, so the callbacks hold copies and weak handles instead of `this`. A successful exchange
 * refreshes the SDK data and then broadcasts UpdateExchangeView, while the two history windows
 * share one base and differ in how they write an amount.
 */
#include "sdk/ExchangeWindows.h"

#include <fmt/format.h>

#include <ctime>
#include <memory>
#include <regex>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "framework/EngineExt.h"
#include "framework/GameBoot.h"
#include "framework/Send.h"
#include "framework/WindowMgr.h"
#include "sdk/GameSDK.h"
#include "sdk/Loading.h"
#include "sdk/PelkoSDK.h"
#include "sdk/SdkWindowKit.h"
#include "sdk/VuxaMessages.h"

namespace Vuxa {

ZR_REGISTER_COMPONENT(CashConfirm)
ZR_REGISTER_COMPONENT(PPConfirm)
ZR_REGISTER_COMPONENT(CashExchangeStatus)
ZR_REGISTER_COMPONENT(PPExchangeStatus)

namespace {

constexpr float kLoadingMax = 10.0f;
constexpr float kLoadingDelay = 1.0f;
constexpr int kStatusFailed = static_cast<int>(ExchangeStatus::FAILED);

// A missing id and an empty one are treated alike: an error is logged and null returned, and the
// caller has to close the window itself.
const std::string* TaskIdAt(const MsgArgs& parms, const char* who) {
  const std::string* id = SdkWindowKit::StringAt(parms, 0);
  if (!id || id->empty()) {
    engine::log::Error(std::string(who) + ": opened without a task id; the window closes");
    return nullptr;
  }
  return id;
}

void Tip(const std::string& text) { WindowMgr::Instance().ShowFloatTip(text); }

}  // namespace

// ---- Texts ----

namespace exchange_text {

// Returns the address without the white space typed around it. The length is therefore tested
// twice: the first limit leaves 64 characters of room for that white space, the second holds the
// trimmed address to kMaxAddress.
std::optional<std::string> CheckedAddress(std::string_view typed) {
  // The length is checked first: the pattern is matched by backtracking.
  if (typed.empty() || typed.size() > kMaxAddress + 64) return std::nullopt;
  // Static, so the pattern is compiled once. Group 1 is the address alone. For the domain
  // "mail.example.com" the repeated part takes "mail." and "example.", and "com" is the final
  // label, which must have two to five word characters.
  static const std::regex kPattern(R"(^\s*([A-Za-z0-9_-]+(\.\w+)*@(\w+\.)+\w{2,5})\s*$)");
  std::match_results<std::string_view::const_iterator> m;
  if (!std::regex_match(typed.begin(), typed.end(), m, kPattern)) return std::nullopt;
  // The match only refers to the typed characters, so the address is copied out before it is
  // returned.
  std::string address = m[1].str();
  if (address.size() > kMaxAddress) return std::nullopt;
  return address;
}

std::string CodeSentText(std::string_view address) {
  // No-break spaces between the words but one, and the full-width colon.
  return fmt::format(
      "Verification\u00A0code\u00A0has\u00A0been\u00A0sent\u00A0to your\u00A0email\uFF1A\n"
      "\u201C<color=red>{0}</color>\u201D",
      address);
}

std::string DefaultFailedTips(std::string_view supportEmail) {
  return fmt::format(
      "Due to the busy sever and a large number of applicants.Please re-enter the <color=red>correct email "
      "address</color> and we will work on it soon.\nIf you have any other questions, please email <color=red> "
      "\"{0}\" </color>^.^ ",
      supportEmail);
}

// An empty result means that nothing is to be shown, which holds for 0 and 402. A code not listed
// here falls back to the network text.
std::string ExchangeCodeTip(int code) {
  switch (code) {
    case 0:
    case 402: return {};
    case 403: return kBadAddress;
    case 404: return kBadCode;
    default: return kNetwork;
  }
}

// Gives day/month/year in the device's time zone, or an empty text for a time outside the years
// 1970 to 9999. Integer division cuts towards zero, so -1 ms would become second 0; the correction
// for a negative remainder makes it -1.
std::string DateText(int64_t ms) {
  // Seconds, rounded towards the past so that a moment before 1970 stays in its own day.
  const int64_t secs = ms / 1000 - (ms % 1000 < 0 ? 1 : 0);
  constexpr int64_t kLast = 253402300799;  // 9999-12-31 23:59:59 UTC
  std::tm local{};
  const std::time_t t = static_cast<std::time_t>(secs);
  // The bounds are a day (86400 s) wider than the calendar on both sides, because local time can
  // lie ahead of or behind UTC; the local year then decides. `local` is read only after
  // localtime_r has succeeded.
  if (secs < -86400 || secs > kLast + 86400 || !localtime_r(&t, &local) || local.tm_year + 1900 < 1970 ||
      local.tm_year + 1900 > 9999) {
    engine::log::Warn(fmt::format("exchange history: the time {0} ms is outside the calendar; no date shown", ms));
    return {};
  }
  // tm_mon counts from 0 and tm_year from 1900, so day 5, month 0, year 100 gives "05/01/2000".
  return fmt::format("{:02d}/{:02d}/{:04d}", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
}

}  // namespace exchange_text

// ---- Confirmation ----

void ExchangeConfirm::InitCtrl() {
  engine::GameObject* root = gameObject();
  const std::string who = WindowName();
  inAccount.Reset(EngineExt::NeedChildControl<engine::InputField>(root, "imgBg/inAccount", who, "InputField"));
  inVerification.Reset(
      EngineExt::NeedChildControl<engine::InputField>(root, "imgBg/inVerification", who, "InputField"));
  toggle.Reset(EngineExt::NeedChildControl<engine::Toggle>(root, "imgBg/toggle", who, "Toggle"));
  btnLabel.Reset(EngineExt::NeedChildControl<engine::Button>(root, "imgBg/toggle/spTog/btnLabel", who, "Button"));
  btnSend.Reset(EngineExt::NeedChildControl<engine::Button>(root, "imgBg/btnSend", who, "Button"));
  btnConfirm.Reset(EngineExt::NeedChildControl<engine::Button>(root, "imgBg/btnConfirm", who, "Button"));
  btnClose.Reset(EngineExt::NeedChildControl<engine::Button>(root, "imgBg/btnClose", who, "Button"));
  // Sets the starting state without raising change events. The address field is left as it is.
  if (engine::InputField* f = inVerification.Get()) f->SetTextWithoutNotify("");
  if (engine::Toggle* t = toggle.Get()) t->SetIsOnWithoutNotify(false);
  if (engine::Button* b = btnConfirm.Get()) b->SetInteractable(false);
}

void ExchangeConfirm::OnPreOpenWithParams(const MsgArgs& parms) {
  const std::string* id = TaskIdAt(parms, WindowName().c_str());
  // Overwritten on failure too, so an earlier opening's id does not remain in the window.
  taskId = id ? *id : std::string();
  if (!id) {
    CloseWindow();
    return;
  }
  SdkWindowKit::LogPlaces(
      WindowName(),
      {SdkWindowKit::PlaceOf("inAccount", inAccount.Get()),
       SdkWindowKit::PlaceOf("inVerification", inVerification.Get()), SdkWindowKit::PlaceOf("toggle", toggle.Get()),
       SdkWindowKit::PlaceOf("btnSend", btnSend.Get()), SdkWindowKit::PlaceOf("btnConfirm", btnConfirm.Get()),
       SdkWindowKit::PlaceOf("btnClose", btnClose.Get())});
}

void ExchangeConfirm::InitMsg() {
  if (!hasOpen) return;  // closed again while opening
  SdkWindowKit::Hook(btnLabel.Get(), this, [this] { OnLabelClick(); });
  SdkWindowKit::Hook(btnSend.Get(), this, [this] { OnSendClick(); });
  SdkWindowKit::Hook(btnConfirm.Get(), this, [this] { OnConfirmClick(); });
  SdkWindowKit::Hook(btnClose.Get(), this, [this] { OnCloseClick(); });
}

void ExchangeConfirm::ClearMsg() {
  SdkWindowKit::Unhook(btnLabel.Get(), this);
  SdkWindowKit::Unhook(btnSend.Get(), this);
  SdkWindowKit::Unhook(btnConfirm.Get(), this);
  SdkWindowKit::Unhook(btnClose.Get(), this);
}

// The button follows the toggle by polling each frame, so no change handler is needed. Without a
// toggle it stays disabled.
void ExchangeConfirm::Update() {
  engine::Button* b = btnConfirm.Get();
  const engine::Toggle* t = toggle.Get();
  if (b) b->SetInteractable(t && t->isOn());
}

void ExchangeConfirm::OnLabelClick() {
  SdkWindowKit::PlayClick();
  if (PelkoSDK::HasInstance()) PelkoSDK::Instance()->openTermsPage();
}

// Each failure shows its own tip before nullopt is returned, so callers simply stop. The order
// decides which tip appears: empty field, then terms, then format. Asking for a code passes false
// and does not need the terms accepted.
std::optional<std::string> ExchangeConfirm::ReadAddress(bool checkTerms) {
  const engine::InputField* field = inAccount.Get();
  const std::string typed = field ? field->text() : std::string();
  if (typed.empty()) {
    Tip(exchange_text::kNoAddress);
    return std::nullopt;
  }
  if (checkTerms && !(toggle.Get() && toggle.Get()->isOn())) {
    Tip(exchange_text::kReadTerms);
    return std::nullopt;
  }
  std::optional<std::string> address = exchange_text::CheckedAddress(typed);
  if (!address) {
    // The address itself stays out of the log.
    engine::log::Info(
        fmt::format("{0}: the typed address ({1} bytes) is not an e-mail address", WindowName(), typed.size()));
    Tip(exchange_text::kBadAddress);
  }
  return address;
}

void ExchangeConfirm::OnSendClick() {
  SdkWindowKit::PlayClick();
  std::optional<std::string> address = ReadAddress(false);
  if (!address) return;
  if (!PelkoSDK::HasInstance()) {
    Tip(exchange_text::kNetwork);
    return;
  }
  // Nothing here refers to the window, so the result is reported even if the form has been closed.
  // The address is captured by value because the answer comes after this function has returned.
  WindowMgr::Instance().LoadingCall(
      [address = *address](std::shared_ptr<CallEnt> ent) {
        PelkoSDK::Instance()->sendCaptcha(address, [ent, address](std::shared_ptr<CaptchaReturn> answer) {
          // Finished ahead of the test, so that a missing answer ends the loading as well.
          ent->Finish();
          if (!answer) {
            Tip(exchange_text::kNetwork);
            return;
          }
          WindowMgr::Instance().ShowConfirm(exchange_text::CodeSentText(address));
        });
      },
      kLoadingMax, kLoadingDelay);
}

// Repeats the address and terms checks and reads the fields at the moment of the click. The id is
// also copied then, so a later reopening with another task does not alter the request under way.
void ExchangeConfirm::OnConfirmClick() {
  SdkWindowKit::PlayClick();
  std::optional<std::string> address = ReadAddress(true);
  if (!address) return;
  if (!PelkoSDK::HasInstance()) {
    Tip(exchange_text::kNetwork);
    return;
  }
  const engine::InputField* codeField = inVerification.Get();
  const std::string code = codeField ? codeField->text() : std::string();
  engine::Weak<ExchangeConfirm> self(this);
  auto onAnswer = [self](int answer) {
    if (answer == 0) {
      // The form is closed only if it still exists and is open, but the refresh below runs either
      // way, because the exchange has gone through.
      if (ExchangeConfirm* w = self.Get(); w && w->hasOpen) w->CloseWindow();
      // The message is sent from the update's callback, so it does not go out ahead of the
      // refresh.
      GameSDK::UpdateSDKData([] { Send::SendMsg(msg::UpdateExchangeView{}); });
      return;
    }
    // Any other answer leaves the form open with its input, so the player can try again.
    if (std::string tip = exchange_text::ExchangeCodeTip(answer); !tip.empty()) Tip(tip);
  };
  WindowMgr::Instance().LoadingCall(
      [address = *address, code, id = taskId, onAnswer](std::shared_ptr<CallEnt> ent) {
        auto done = [ent, onAnswer](int answer) {
          ent->Finish();
          onAnswer(answer);
        };
        // The code is optional: with an empty field the request goes through the call that takes
        // none. Both calls report to the same `done`.
        if (code.empty())
          PelkoSDK::Instance()->exchangeOldVersion(address, id, done);
        else
          PelkoSDK::Instance()->exchange(address, id, code, done);
      },
      kLoadingMax, kLoadingDelay);
}

void ExchangeConfirm::OnCloseClick() {
  SdkWindowKit::PlayClick();
  CloseWindow();
}

// ---- History ----

void ExchangeStatusList::InitCtrl() {
  engine::GameObject* root = gameObject();
  const std::string who = WindowName();
  statusItem.Reset(EngineExt::NeedChildControl<engine::GameObject>(root, "imgBg/scrList/statusItem", who, "object"));
  content.Reset(EngineExt::NeedChildControl<engine::GameObject>(root, "imgBg/scrList/Viewport/Content", who, "object"));
  btnOk.Reset(EngineExt::NeedChildControl<engine::Button>(root, "imgBg/btnOk", who, "Button"));
  btnClose.Reset(EngineExt::NeedChildControl<engine::Button>(root, "imgBg/btnClose", who, "Button"));
  // AddLine clones this template and activates the clones.
  SdkWindowKit::SetActive(statusItem.Get(), false);
}

void ExchangeStatusList::OnPreOpenWithParams(const MsgArgs& parms) {
  // Done before the early returns, so a failed opening does not show the previous card's history.
  SdkWindowKit::ClearChildren(content.Get());
  // Numbers the openings so that a late answer can be told apart. If the window opens as 1, closes
  // and reopens as 2 for another card, the answer to 1 finds opening_ at 2 and is dropped; hasOpen
  // alone would let it through.
  const uint64_t opening = ++opening_;
  const std::string* id = TaskIdAt(parms, WindowName().c_str());
  taskId = id ? *id : std::string();
  if (!id) {
    CloseWindow();
    return;
  }
  // Unlike a missing id, this leaves the window open with an empty list.
  if (!PelkoSDK::HasInstance()) {
    engine::log::Error(WindowName() + ": no SDK to ask for the history");
    return;
  }
  engine::Weak<ExchangeStatusList> self(this);
  WindowMgr::Instance().LoadingCall(
      [self, opening, id = taskId](std::shared_ptr<CallEnt> ent) {
        PelkoSDK::Instance()->exchangeList(id, [ent, self, opening](std::optional<std::vector<ExchangeItem>> list) {
          // Comes before the test below, so the loading ends even when the answer is then ignored.
          ent->Finish();
          ExchangeStatusList* w = self.Get();
          if (!list || !w || !w->hasOpen || w->opening_ != opening) return;
          for (const ExchangeItem& item : *list) w->AddLine(item);
          w->LogLines();
        });
      },
      kLoadingMax, kLoadingDelay);
}

void ExchangeStatusList::InitMsg() {
  // An opening without an id has already closed the window, so no handlers are attached.
  if (!hasOpen) return;
  auto close = [this] {
    SdkWindowKit::PlayClick();
    CloseWindow();
  };
  SdkWindowKit::Hook(btnOk.Get(), this, close);
  SdkWindowKit::Hook(btnClose.Get(), this, close);
}

void ExchangeStatusList::ClearMsg() {
  SdkWindowKit::Unhook(btnOk.Get(), this);
  SdkWindowKit::Unhook(btnClose.Get(), this);
}

void ExchangeStatusList::AddLine(const ExchangeItem& item) {
  engine::GameObject* tpl = statusItem.Get();
  engine::GameObject* list = content.Get();
  if (!tpl || !list) return;
  engine::GameObject* line = engine::GameObject::Instantiate(tpl, list);
  if (!line) return;
  line->SetActive(true);
  auto textAt = [line](const char* path) { return SdkWindowKit::TextIn(line, path); };
  SdkWindowKit::SetText(textAt("txtTime"), exchange_text::DateText(item.exchangeTime));
  SdkWindowKit::SetText(textAt("txtGift"), AmountText(item));
  // An unknown status still gets its line, with time and amount but no status text.
  if (ExchangeStatusText(item.exchangeStatus).empty())
    engine::log::Warn(fmt::format("{0}: unknown exchange status {1}; shown empty", WindowName(), item.exchangeStatus));
  engine::Text* status = textAt("txtStatus");
  SdkWindowKit::SetText(status, std::string(ExchangeStatusText(item.exchangeStatus)));
  const bool failed = item.exchangeStatus == kStatusFailed;
  SdkWindowKit::SetActive(line->Find("txtStatus/imgWhat"), failed);
  // Only a failed exchange goes further: its status turns bold and red, and a click on it opens
  // the explanation.
  if (!failed || !status) return;
  status->bold = true;
  status->color = engine::Color{1, 0, 0, 1};
  // An empty tip counts as none and gives way to the default text. The result is a copy, as the
  // handler outlives the answer that `item` belongs to.
  const std::string tips = item.userTips && !item.userTips->empty()
                               ? *item.userTips
                               : exchange_text::DefaultFailedTips(GameBoot::Options().supportEmail);
  SdkWindowKit::Hook(status->gameObject()->GetComponent<engine::Button>(), this, [tips] {
    SdkWindowKit::PlayClick();
    WindowMgr::Instance().ShowConfirm(tips);
  });
}

// Reads the texts back from the lines on screen and not from the answer, so the log tells what the
// player sees.
void ExchangeStatusList::LogLines() {
  std::vector<SdkWindowKit::Place> places{SdkWindowKit::PlaceOf("btnOk", btnOk.Get())};
  std::string shown;
  int n = 0;
  // Stands in when the content object is gone. Both branches of the conditional below must be
  // existing vectors of the same type, because a vector of unique_ptr cannot be copied.
  static const std::vector<std::unique_ptr<engine::GameObject>> kNone;
  for (const auto& line : content.Get() ? content.Get()->children() : kNone) {
    ++n;
    auto textAt = [&](const char* path) {
      engine::Text* t = SdkWindowKit::TextIn(line.get(), path);
      return t ? t->text : std::string();
    };
    // Lines are numbered from 1 and joined with "; ", and the same number names the line's place
    // below, as in "status2".
    shown += fmt::format("{0}{1}: {2} {3} {4}", n == 1 ? "" : "; ", n, textAt("txtTime"), textAt("txtGift"),
                         textAt("txtStatus"));
    places.push_back(SdkWindowKit::PlaceOf(fmt::format("status{0}", n), SdkWindowKit::TextIn(line.get(), "txtStatus")));
  }
  engine::log::Info(fmt::format("{0} of {1} shows {2} line(s){3}{4}", WindowName(), taskId, n, n ? ": " : "", shown));
  SdkWindowKit::LogPlaces(WindowName(), std::move(places));
}

int ExchangeStatusList::LineCount() const {
  const engine::GameObject* list = content.Get();
  return list ? list->transform().childCount() : 0;
}

std::string CashExchangeStatus::AmountText(const ExchangeItem& item) const {
  return fmt::format("${}", SdkWindowKit::CentsText(item.cashAmount));
}

// Reads exchangeAmount where the cash window reads cashAmount, and puts the dollar sign after the
// number.
std::string PPExchangeStatus::AmountText(const ExchangeItem& item) const {
  return SdkWindowKit::CentsText(item.exchangeAmount) + "$";
}

}  // namespace Vuxa
