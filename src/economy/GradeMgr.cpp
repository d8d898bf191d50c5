/*
 * Experience messages are multiplied, clamped and added until the threshold is reached, which sets
 * canLvUp and stops further gains. A LevelUp message then resets the experience, raises the level
 * with its new threshold and lowers the flag. Both setters save before they send, so listeners
 * find the stored and the live values in step.
 */
#include "economy/GradeMgr.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "economy/IAdRewards.h"
#include "framework/LocalSave.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "framework/StateReport.h"
#include "refdata/RefEnums.h"
#include "sdk/PlayerSource.h"

void GradeMgr::Init() {
  m_curGrade = LocalSave::GetIntIn(GRADE_KEY, 1, kMaxGrade, 1);
  // Experience may pass the threshold by the last gain (a level-up then waits); sums of it are
  // worked out in 64 bits.
  m_curExp = LocalSave::GetIntIn(EXP_KEY, 0, std::numeric_limits<int>::max(), 0);
  m_maxExp = MaxExpCalculation(m_curGrade);
  // Restores a level-up that was still waiting when the game closed, since the flag itself is not
  // saved.
  canLvUp = m_curExp >= m_maxExp;
  subs.Listen(this, &GradeMgr::OnExpAdd);
  subs.Listen(this, &GradeMgr::OnLevelUp);

  // The SDK records read the player's level through their player source.
  Vuxa::PlayerSource::Instance().level = [] { return GradeMgr::Instance().CurGrade(); };

  StateReport::AddSection("level", [](nlohmann::json& j) {
    const GradeMgr& g = GradeMgr::Instance();
    j["level"] = g.CurGrade();
    j["exp"] = g.CurExp();
    j["expNeeded"] = g.MaxExp();
  });
  StateReport::AddProgressPart("level", [] { return "level " + std::to_string(GradeMgr::Instance().CurGrade()); });
}

void GradeMgr::Clear() { subs.Clear(); }

float GradeMgr::GetProgress() const {
  return m_maxExp != 0 ? static_cast<float>(m_curExp) / static_cast<float>(m_maxExp) : 0.0f;
}

void GradeMgr::CurExp(int value) {
  const int delta = value - m_curExp;
  m_curExp = value;
  LocalSave::SetInt(EXP_KEY, m_curExp);
  // This only ever raises the flag; lowering it is left to OnLevelUp.
  if (m_curExp >= m_maxExp) {
    canLvUp = true;
    Send::SendMsg(msg::CanLevelUp{});
  }
  Send::SendMsg(msg::ExpChange{delta, m_curExp, m_maxExp});
}

void GradeMgr::CurGrade(int value) {
  const int old = m_curGrade;
  m_curGrade = value;
  LocalSave::SetInt(GRADE_KEY, m_curGrade);
  m_maxExp = MaxExpCalculation(m_curGrade);
  // The level is stored a second time under the task counter's key, before the message that tells
  // tasks to look at it.
  LocalSave::SetInt(TaskType::GradeNum, value);
  Send::SendMsg(msg::TaskValueChange{TaskType::GradeNum});
  Send::SendMsg(msg::GradeChange{value - old, m_curGrade});
}

void GradeMgr::OnExpAdd(const msg::AddExp& m) {
  if (canLvUp) return;  // no experience is gathered while a level-up waits
  const int64_t gained = int64_t{m.exp} * AdRewards::Get().ExpMultiple();
  // Summed in 64 bits and clamped, so a large gain stops at the int maximum instead of
  // overflowing.
  CurExp(static_cast<int>(std::clamp<int64_t>(int64_t{m_curExp} + gained, 0, std::numeric_limits<int>::max())));
}

void GradeMgr::OnLevelUp(const msg::LevelUp&) {
  // Experience beyond the threshold is not carried over: 250 of 200 at level 1 becomes 0 of 300 at
  // level 2. It is reset before the level changes, so GradeChange listeners already read zero.
  CurExp(0);
  CurGrade(std::min(m_curGrade + 1, kMaxGrade));
  canLvUp = false;
  // Sent with the flag now false, so the same message announces both the start and the end of the
  // wait.
  Send::SendMsg(msg::CanLevelUp{});
}
