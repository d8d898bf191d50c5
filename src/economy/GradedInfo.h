#pragma once
// One row of a graded purchase (a facility or an ornament) in one city: its bought grade (saved
// "<city><Kind::GRADE_KEY><index>") and the player level its next grade needs.
//
// `Kind` describes one kind of row (FacilityKind in FacilityInfo.h, OrnamentKind in
// OrnamentInfo.h):
//   Row, Type, Upgrade          the table row and its kind and upgrade enumerations;
//   Fields, kRow                the base that holds the row under the kind's own field name, and
//                               a pointer to that field;
//   kType, kUpgrade             pointers to the row's kind and upgrade columns;
//   GRADE_KEY                   the middle of the saved key;
//   Share, kSharePerGrade       the ticket share of one grade, and the precision it is worked in;
//   kDescs                      the description per upgrade (anything else: empty);
//   kBuiltFromStart             the row kind that starts with one grade, if any;
//   kNeedAfterPurchase          whether a purchase works out the level requirement again;
//   kWindow, kTipType           the purchase window a purchase closes, and the tip it opens.
#include <string>

#include "framework/BigNumber.h"

template <class Upgrade>
struct UpgradeText {
  Upgrade upgrade;
  const char* text;
};

template <class Kind>
class GradedInfo : public Kind::Fields {
 public:
  using Row = typename Kind::Row;
  static constexpr const char* GRADE_KEY = Kind::GRADE_KEY;

  GradedInfo(int sceneID, const Row& row);

  int sceneID;
  int unlockLevel = 0;

  const Row& row() const { return static_cast<const typename Kind::Fields&>(*this).*Kind::kRow; }

  int Grade() const { return m_grade; }
  void Grade(int value);
  bool IsUnlock() const { return m_grade > 0; }
  bool IsMax() const { return m_grade >= row().MaxGrade; }

  BigNumber GetCost() const;
  // Ticket share of this row: grade times the kind's share, two decimals.
  float GetAdd() const;
  // The kind's description of the row's upgrade ("+ {0} Price" for a ticket row), else empty.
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
  // The cost of the next grade, kept for the grade and city it was worked out for: every change of
  // the gold asks every row of the city.
  mutable BigNumber cost_;
  mutable int costGrade_ = 0;
  mutable int costScene_ = 0;
  mutable int costBase_ = 0;
  mutable bool costMade_ = false;
};
