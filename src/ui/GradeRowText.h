#pragma once
// Texts and states shared by the grade rows of the facility and ornament windows.
#include <string>

#include "ui/ListInfoProxy.h"

class GradeRowText {
 public:
  // A ticket share (0.05 = 5 %) as the bonus text shows it: "5%", "2.5%".
  static std::string PercentText(float share);
  // Locked by level: 0; affordable: 2; else 1; at the highest grade: 3.
  static ItemState StateOf(bool levelAllows, bool affordable, bool atMax);
  // The button text of a state: "Lv.{0}" with the level while locked, "Max" at the highest grade.
  static std::string ButtonText(ItemState state, int unlockLevel);
};
