/*
 * Holds the run score in memory and the best score in the local save; each setter stores the value
 * first and then announces it.
 */
#include "economy/ScoreMgr.h"

#include <limits>

#include "framework/LocalSave.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "refdata/RefEnums.h"

void ScoreMgr::Init() { m_bestScore = LocalSave::GetIntIn(TaskType::BestScore, 0, std::numeric_limits<int>::max(), 0); }

void ScoreMgr::Score(int value) {
  // Taken before the field is overwritten: going from 30 to 50 sends 20 and 50.
  const int delta = value - m_score;
  m_score = value;
  Send::SendMsg(msg::ScoreChange{delta, m_score});
}

void ScoreMgr::BestScore(int value) {
  m_bestScore = value;
  LocalSave::SetInt(TaskType::BestScore, m_bestScore);
  Send::SendMsg(msg::TaskValueChange{TaskType::BestScore});
}
