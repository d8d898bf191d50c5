#pragma once
// A score for the run and a saved best score; kept for the start-up order and the "BestScore"
// task kind.
#include "framework/Singleton.h"

class ScoreMgr : public Singleton<ScoreMgr> {
 public:
  void Init();
  void Clear() {}

  int Score() const { return m_score; }
  // Sends `ScoreChange` with (new - old, new).
  void Score(int value);
  int BestScore() const { return m_bestScore; }
  // Saves "BestScore" and sends `TaskValueChange` (BestScore).
  void BestScore(int value);

 private:
  int m_score = 0;
  int m_bestScore = 0;
};
