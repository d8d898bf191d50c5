/*
 * Handles one ornament row in one city: the saved grade, the price and level of the next grade,
 * and the purchase itself. The constructor restores the grade and task level, from which
 * unlockLevel follows. CanBuy checks the player's level and CanUnlock checks gold and the maximum
 * grade; UnLock relies on CanUnlock alone, so callers must check the level themselves.
 */
#include "economy/OrnamentInfo.h"

#include "economy/AdHooks.h"
#include "economy/CurrencyMgr.h"
#include "economy/GradeMgr.h"
#include "economy/GradeRules.h"
#include "framework/BigNumber.h"
#include "framework/LocalSave.h"
#include "framework/WindowMgr.h"
#include "refdata/RefTask.h"

namespace {
constexpr int kTipOrnamentUnlock = 2;  // the tip window's `OrnamentUnlock` tip type
}

OrnamentInfo::OrnamentInfo(int sceneID, const RefOrnament& row) : sceneID(sceneID), refOrnament(row) {
  m_grade = LocalSave::GetInt(GradeKey(), 0);
  if (refOrnament.TaskID != 0)
    if (const RefTask* task = RefTask::GetRef(refOrnament.TaskID)) m_taskLevel = task->Condition;
  // Comes last because it uses the grade and task level loaded above.
  unlockLevel = GetNeedGrade();
}

std::string OrnamentInfo::GradeKey() const {
  return std::to_string(sceneID) + GRADE_KEY + std::to_string(refOrnament.Index);
}

void OrnamentInfo::Grade(int value) {
  m_grade = value;
  LocalSave::SetInt(GradeKey(), value);
}

int64_t OrnamentInfo::GetCost() const { return NextGradeCost(refOrnament.Cost, m_grade, sceneID); }

float OrnamentInfo::GetAdd() const {
  // Each grade adds 0.02, so grade 3 gives 0.06 after rounding.
  const float share = static_cast<float>(m_grade) * 0.02f;
  return RoundTo2(static_cast<double>(share));
}

std::string OrnamentInfo::GetDesc() const {
  if (refOrnament.OrnUpgrade == OrnUpgrade::Ticket) return "+ {0} Price";
  return {};
}

std::string OrnamentInfo::GetProgress() const {
  return std::to_string(m_grade) + "/" + std::to_string(refOrnament.MaxGrade);
}

bool OrnamentInfo::CanBuy() const { return GradeMgr::Instance().CurGrade() >= unlockLevel; }

bool OrnamentInfo::CanUnlock() const {
  // The integer cost is wrapped in a BigNumber to compare it with the gold.
  const BigNumber cost(static_cast<double>(GetCost()));
  return CurrencyMgr::Instance().CurGold() >= cost && m_grade < refOrnament.MaxGrade;
}

int OrnamentInfo::GetNeedGrade() const {
  return NeedGradeFor(m_taskLevel, refOrnament.TaskID != 0, m_grade, refOrnament.MaxGrade, sceneID);
}

void OrnamentInfo::UnLock() {
  if (!CanUnlock()) return;
  // Taken before the grade changes, since GetCost always prices the grade after m_grade.
  const int64_t cost = GetCost();
  Grade(m_grade + 1);
  // The requirement depends on the grade, so it is worked out again for the next purchase.
  unlockLevel = GetNeedGrade();
  CurrencyMgr::Instance().MinGold(cost);
  WindowMgr::Instance().CloseWindow("OrnamentWindow");
  if (m_grade >= refOrnament.MaxGrade) AdHooks::AddExtraParam("isSingleLevelMax", true);
  WindowMgr::Instance().OpenWindow("TipWindow",
                                   MsgArgs::Of(kTipOrnamentUnlock, refOrnament.UIName, refOrnament.OrnType));
}
