/*
 * Keeps one row's bought grade in step with the local save and derives the next cost, the share,
 * the level requirement and the progress text from it. The constructor loads the grade; after that
 * it changes through the Grade setter, which updates memory and save together. UnLock is the
 * purchase path: it checks CanUnlock, raises the grade and then takes the gold.
 */
#include "economy/GradedInfo.h"

#include "economy/IAdRewards.h"
#include "economy/CurrencyMgr.h"
#include "economy/FacilityInfo.h"
#include "economy/GradeMgr.h"
#include "economy/GradeRules.h"
#include "economy/OrnamentInfo.h"
#include "framework/BigNumber.h"
#include "framework/LocalSave.h"
#include "framework/WindowMgr.h"
#include "refdata/RefTask.h"

template <class Kind>
GradedInfo<Kind>::GradedInfo(int sceneID, const Row& row) : Kind::Fields{row}, sceneID(sceneID) {
  m_grade = LocalSave::GetIntIn(GradeKey(), 0, this->row().MaxGrade, 0);
  if (this->row().TaskID != 0)
    if (const RefTask* task = RefTask::GetRef(this->row().TaskID)) m_taskLevel = task->Condition;
  // GetNeedGrade reads m_grade and m_taskLevel, so both must be loaded first.
  unlockLevel = GetNeedGrade();
  // Grade saves the 1, so the next start loads it and this branch no longer applies. Kinds without
  // a start type compile it out.
  if constexpr (Kind::kBuiltFromStart.has_value())
    if (this->row().*Kind::kType == *Kind::kBuiltFromStart && m_grade == 0) Grade(1);
}

template <class Kind>
std::string GradedInfo<Kind>::GradeKey() const {
  return std::to_string(sceneID) + GRADE_KEY + std::to_string(row().Index);
}

template <class Kind>
void GradedInfo<Kind>::Grade(int value) {
  m_grade = value;
  LocalSave::SetInt(GradeKey(), value);
}

template <class Kind>
BigNumber GradedInfo<Kind>::GetCost() const {
  // The price depends on grade, city and base cost, so a change in one of them forces a new
  // calculation. costMade_ covers the first call, when grade 0 would already match the initial
  // costGrade_.
  if (!costMade_ || costGrade_ != m_grade || costScene_ != sceneID || costBase_ != row().Cost) {
    cost_ = NextGradeCost(row().Cost, m_grade, sceneID);
    costGrade_ = m_grade;
    costScene_ = sceneID;
    costBase_ = row().Cost;
    costMade_ = true;
  }
  return cost_;  // a copy: comparisons normalise their operands, the kept cost stays as made
}

template <class Kind>
float GradedInfo<Kind>::GetAdd() const {
  using Share = typename Kind::Share;
  const Share share = static_cast<Share>(m_grade) * Kind::kSharePerGrade;
  return RoundTo2(static_cast<double>(share));
}

template <class Kind>
std::string GradedInfo<Kind>::GetDesc() const {
  for (const auto& desc : Kind::kDescs)
    if (row().*Kind::kUpgrade == desc.upgrade) return desc.text;
  return {};
}

template <class Kind>
std::string GradedInfo<Kind>::GetProgress() const {
  return std::to_string(m_grade) + "/" + std::to_string(row().MaxGrade);
}

template <class Kind>
bool GradedInfo<Kind>::CanBuy() const {
  return GradeMgr::Instance().CurGrade() >= unlockLevel;
}

template <class Kind>
bool GradedInfo<Kind>::CanUnlock() const {
  return CurrencyMgr::Instance().CurGold() >= GetCost() && m_grade < row().MaxGrade;
}

template <class Kind>
int GradedInfo<Kind>::GetNeedGrade() const {
  // Whether the row names a task is passed separately, because m_taskLevel is also 0 when the task
  // isn't found.
  return NeedGradeFor(m_taskLevel, row().TaskID != 0, m_grade, row().MaxGrade, sceneID);
}

template <class Kind>
void GradedInfo<Kind>::UnLock() {
  if (!CanUnlock()) return;
  // Must be read before the grade rises: afterwards GetCost would give the price of the grade
  // after this one.
  const BigNumber cost = GetCost();
  Grade(m_grade + 1);
  if constexpr (Kind::kNeedAfterPurchase) unlockLevel = GetNeedGrade();
  CurrencyMgr::Instance().MinGold(cost);
  WindowMgr::Instance().CloseWindow(Kind::kWindow);
  // m_grade already includes this purchase, so with MaxGrade 5 the parameter is added on buying
  // from 4 to 5.
  if (m_grade >= row().MaxGrade) AdRewards::Get().AddExtraParam("isSingleLevelMax", true);
  WindowMgr::Instance().OpenWindow("TipWindow", MsgArgs::Of(Kind::kTipType, row().UIName, row().*Kind::kType));
}

template class GradedInfo<FacilityKind>;
template class GradedInfo<OrnamentKind>;
