#pragma once
// Experience, level (grade) and the flag that a level-up waits to be collected. Experience arrives
// as `AddExp`; the level rises only when `LevelUp` arrives.
#include "framework/Messages.h"
#include "framework/Send.h"
#include "framework/Singleton.h"

class GradeMgr : public Singleton<GradeMgr> {
 public:
  // Reads "Grade" and "Exp", recomputes the threshold and `canLvUp`, registers the handlers.
  void Init();
  void Clear();

  int CurGrade() const { return m_curGrade; }
  // Saves "Grade" and "GradeNum", sends `TaskValueChange` (GradeNum) and `GradeChange`.
  void CurGrade(int value);
  int CurExp() const { return m_curExp; }
  // Saves "Exp", sends `CanLevelUp` at or above the threshold, then `ExpChange`.
  void CurExp(int value);
  int MaxExp() const { return m_maxExp; }
  // Experience over threshold; may exceed 1.
  float GetProgress() const;

  static int MaxExpCalculation(int grade) { return 100 * grade + 100; }
  // The highest level a record may hold: far beyond any play, and low enough that every threshold
  // and experience sum stays inside an int. Saved levels and experience are clamped on reading.
  static constexpr int kMaxGrade = 1000000;

  void OnExpAdd(const msg::AddExp& m);
  void OnLevelUp(const msg::LevelUp&);

  bool canLvUp = false;

  static constexpr const char* GRADE_KEY = "Grade";
  static constexpr const char* EXP_KEY = "Exp";

 private:
  int m_curGrade = 1;
  int m_curExp = 0;
  int m_maxExp = MaxExpCalculation(1);
  Subscriptions subs;
};
