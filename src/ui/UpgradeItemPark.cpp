/*
 * Shows and buys one level of an upgrade for the current city. Refresh works out the state from
 * gold and level, compares it with shown_ and redraws only on a difference. OnClick trusts the
 * state that was last set and leaves the purchase to LvUp; it does not repaint, so the look
 * changes with the next Refresh.
 */
#include "ui/UpgradeItemPark.h"

#include "framework/EngineExt.h"

#include "city/SceneMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/UpgradeMgr.h"
#include "engine/ComponentRegistry.h"
#include "framework/BigNumber.h"
#include "framework/SettingsMgr.h"
#include "framework/SoundMgr.h"
#include "framework/Util.h"
#include "refdata/RefLanguage.h"

ZR_REGISTER_COMPONENT(ParkUpgrade)

namespace {
// Looked up at each use, so the button follows a change of city. Callers check for null.
UpgradeInfo* CurrentInfo() { return UpgradeMgr::Instance().GetUpgradeInfo(SceneMgr::Instance().CurSceneID()); }
}  // namespace

const char* ParkUpgrade::TitleOf(UpgradeType type) {
  switch (type) {
    case UpgradeType::Price: return "PRICE";
    case UpgradeType::Speed: return "SPEED";
    case UpgradeType::Train: return "TRAIN";
  }
  return "";
}

const char* ParkUpgrade::IconOf(UpgradeType type) {
  switch (type) {
    case UpgradeType::Price: return "ticket";
    case UpgradeType::Speed: return "train";
    case UpgradeType::Train: return "car";
  }
  return "";
}

void ParkUpgrade::InitCtrl() {
  UpgradeBtn::InitCtrl();
  imgCanUp.Reset(EngineExt::NeedChildControl<engine::GameObject>(gameObject(), "imgBG/imgCanUp", "UpgradeItemPark"));
}

void ParkUpgrade::Refresh() {
  const UpgradeInfo* info = CurrentInfo();
  if (!info) return;
  const int lv = info->GetLv(type);
  // The city id is compared besides the pointer, since another record could later occupy the same
  // address.
  const bool sameLevel = shown_ && shown_->info == info && shown_->sceneID == info->sceneID && shown_->lv == lv;
  // The cost depends on type and level, so it is computed again only when the record or level
  // differs.
  const BigNumber cost = sameLevel ? shown_->cost : info->CostAt(type, lv);
  const bool max = lv >= GetUpgradeRule(type).maxLevel;
  UpgradeBtnState next = UpgradeBtnState::CantUpgrade;
  // Gold equal to the cost is enough. At the top level the result is Max however much gold there
  // is.
  if (CurrencyMgr::Instance().CurGold() >= cost && !max)
    next = UpgradeBtnState::CanUpgrade;
  else if (max)
    next = UpgradeBtnState::Max;
  const int lang = RefLanguage::CurLang();
  // The last test catches a state set through RefreshState from elsewhere since the last drawing;
  // the button is then redrawn.
  if (sameLevel && shown_->lang == lang && shown_->state == next && state == next) return;
  // Sets state first, as the marker and the texts from GetDate read it.
  RefreshState(next);
  if (engine::GameObject* marker = imgCanUp.Get()) marker->SetActive(state == UpgradeBtnState::CanUpgrade);
  GetDate(*info);
  shown_ = Shown{info, info->sceneID, lv, lang, next, cost};
}

void ParkUpgrade::GetDate(const UpgradeInfo& info) {
  const std::string add = "LV " + std::to_string(info.GetLv(type));
  const std::string cost = info.GetCost(type).ToRoundString();
  RefreshDate(TitleOf(type), IconOf(type), std::string(EnumName(type)), add, cost, "");
  Util::SetText(txtLv.Get(), state == UpgradeBtnState::Max ? "MAX" : "");
}

void ParkUpgrade::OnClick() {
  // The bounce also answers a tap that is refused below.
  UpgradeBtn::OnClick();
  if (state != UpgradeBtnState::CanUpgrade) {
    SoundMgr::Instance()->PlaySound("warning");
    return;
  }
  SoundMgr::Instance()->PlaySound("cost");
  if (UpgradeInfo* info = CurrentInfo()) info->LvUp(type);
  SettingsMgr::Instance().Vibrate(VibrateType::Medium);
}
