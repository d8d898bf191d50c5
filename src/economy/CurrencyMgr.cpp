/*
 * One BigNumber holds the balance, and each change is applied to it before GoldChange is sent, so
 * a listener that reads CurGold sees the new amount. Init swaps the unbound zero balance for one
 * tied to the save and registers the report entries.
 */
#include "economy/CurrencyMgr.h"

#include "framework/BigNumber.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "framework/StateReport.h"

CurrencyMgr::CurrencyMgr() : CurGold_(std::make_unique<BigNumber>(0.0)) {}
// Defined here because unique_ptr needs the complete BigNumber type to delete it, and the header
// only declares it.
CurrencyMgr::~CurrencyMgr() = default;

void CurrencyMgr::Init() {
  // This replaces the object, so a reference taken from CurGold before Init no longer points to
  // the balance.
  CurGold_ = std::make_unique<BigNumber>(std::string(GOLD_KEY), 0.0);
  StateReport::AddSection("gold", [](nlohmann::json& j) {
    const BigNumber& gold = CurrencyMgr::Instance().CurGold();
    j["gold"] = {{"number", gold.Number()}, {"units", gold.Units()}, {"text", gold.ToString()}};
  });
  StateReport::AddProgressPart("gold", [] { return "gold " + CurrencyMgr::Instance().CurGold().ToString(); });
}

void CurrencyMgr::AddGold(int64_t value) { AddGold(BigNumber(static_cast<double>(value))); }

void CurrencyMgr::AddGold(const BigNumber& value) {
  CurGold_->Add(value);
  Send::SendMsg(msg::GoldChange{});
}

void CurrencyMgr::MinGold(int64_t value) { MinGold(BigNumber(static_cast<double>(value))); }

void CurrencyMgr::MinGold(const BigNumber& value) {
  CurGold_->Minus(value);
  Send::SendMsg(msg::GoldChange{});
}

void CurrencyMgr::SetGold(double value) {
  CurGold_->SetNumber(value);
  Send::SendMsg(msg::GoldChange{});
}
