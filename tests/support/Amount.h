#pragma once
// A big number as a plain double, for comparing amounts in tests.
#include "framework/BigNumber.h"

namespace zrtest {

inline double AmountOf(const BigNumber& n) {
  double v = n.Number();
  for (int i = 0; i < n.Units(); ++i) v *= 1000;
  return v;
}

}  // namespace zrtest
