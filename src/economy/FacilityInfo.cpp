/*
 * A facility's grade is loaded from the save in the constructor, and price, bonus and required
 * level are derived from it. Buying goes through UnLock, which checks gold and the grade limit,
 * raises and saves the grade, takes the gold and then switches windows.
 */
#include "economy/FacilityInfo.h"

#include "economy/AdHooks.h"
#include "economy/CurrencyMgr.h"
#include "economy/GradeMgr.h"
#include "economy/GradeRules.h"
#include "framework/BigNumber.h"
#include "framework/LocalSave.h"
#include "framework/WindowMgr.h"
#include "refdata/RefTask.h"

namespace {
constexpr int kTipFacilityUnlock = 3;  // the tip window's `FacilityUnlock` tip type
}

FacilityInfo::FacilityInfo(int sceneID, const RefFacility& row) : sceneID(sceneID), refFacility(row) {
  m_grade = LocalSave::GetInt(GradeKey(), 0);
  if (refFacility.TaskID != 0)
    if (const RefTask* task = RefTask::GetRef(refFacility.TaskID)) m_taskLevel = task->Condition;
  // Needs m_grade and m_taskLevel, so both are set before it. A new bus stop is raised to grade 1
  // only afterwards, which leaves its requirement worked out from grade 0.
  unlockLevel = GetNeedGrade();
  if (refFacility.FacType == FacType::BusStop && m_grade == 0) Grade(1);  // the bus stop always exists
}

std::string FacilityInfo::GradeKey() const {
  return std::to_string(sceneID) + GRADE_KEY + std::to_string(refFacility.Index);
}

void FacilityInfo::Grade(int value) {
  m_grade = value;
  LocalSave::SetInt(GradeKey(), value);
}

int64_t FacilityInfo::GetCost() const { return NextGradeCost(refFacility.Cost, m_grade, sceneID); }

// Grade 3 gives 0.15; the rounding removes the binary noise of the product.
float FacilityInfo::GetAdd() const { return RoundTo2(static_cast<double>(m_grade) * 0.05); }

// The {0} is left in the text for the caller to fill; other upgrade kinds get an empty string.
std::string FacilityInfo::GetDesc() const {
  if (refFacility.FacUpgrade == FacUpgrade::Ticket) return "+ {0} Price";
  if (refFacility.FacUpgrade == FacUpgrade::Bridge) return "New route";
  return {};
}

std::string FacilityInfo::GetProgress() const {
  return std::to_string(m_grade) + "/" + std::to_string(refFacility.MaxGrade);
}

// Looks at the player's level alone; gold and the grade limit are tested in CanUnlock.
bool FacilityInfo::CanBuy() const { return GradeMgr::Instance().CurGrade() >= unlockLevel; }

bool FacilityInfo::CanUnlock() const {
  const BigNumber cost(static_cast<double>(GetCost()));
  return CurrencyMgr::Instance().CurGold() >= cost && m_grade < refFacility.MaxGrade;
}

int FacilityInfo::GetNeedGrade() const {
  return NeedGradeFor(m_taskLevel, refFacility.TaskID != 0, m_grade, refFacility.MaxGrade, sceneID);
}

void FacilityInfo::UnLock() {
  if (!CanUnlock()) return;
  // Taken before the grade rises, because the price depends on it: with a base cost of 10 in city
  // 1, grade 0 costs 50 but grade 1 already 100.
  const int64_t cost = GetCost();
  Grade(m_grade + 1);
  // The grade is raised before this sends GoldChange, so a recount of affordable facilities sees
  // the new grade together with the reduced gold.
  CurrencyMgr::Instance().MinGold(cost);
  WindowMgr::Instance().CloseWindow("FacilityWindow");
  if (m_grade >= refFacility.MaxGrade) AdHooks::AddExtraParam("isSingleLevelMax", true);
  WindowMgr::Instance().OpenWindow("TipWindow",
                                   MsgArgs::Of(kTipFacilityUnlock, refFacility.UIName, refFacility.FacType));
}
