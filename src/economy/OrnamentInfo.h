#pragma once
// One ornament row in one city: its bought grade (saved "<city>_OrnamentGradeKey_<index>") and the
// player level its next grade needs (recomputed after every purchase).
#include <cstdint>
#include <string>

#include "refdata/RefOrnament.h"

class OrnamentInfo {
 public:
  static constexpr const char* GRADE_KEY = "_OrnamentGradeKey_";

  OrnamentInfo(int sceneID, const RefOrnament& row);

  int sceneID;
  RefOrnament refOrnament;
  int unlockLevel = 0;

  int Grade() const { return m_grade; }
  void Grade(int value);
  bool IsUnlock() const { return m_grade > 0; }
  bool IsMax() const { return m_grade >= refOrnament.MaxGrade; }

  int64_t GetCost() const;
  // Ticket share of this ornament: grade * 0.02, two decimals.
  float GetAdd() const;
  // "+ {0} Price" for a ticket ornament, else empty.
  std::string GetDesc() const;
  // "grade/MaxGrade".
  std::string GetProgress() const;
  // The player's level reaches `unlockLevel`.
  bool CanBuy() const;
  // Gold covers the cost and the grade is below the maximum.
  bool CanUnlock() const;
  int GetNeedGrade() const;
  // Buys the next grade (nothing unless `CanUnlock`).
  void UnLock();

  std::string GradeKey() const;

 private:
  int m_grade = 0;
  int m_taskLevel = 0;  // the unlock task's level; 0 without a task
};
