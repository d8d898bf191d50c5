/*
 * Handles the typed reads that need more than an inline exact match. Int, Float, Bool and Vec
 * arrive here once that match has failed, while Long, Ints and Big do their whole lookup here.
 */
#include "framework/MsgArgs.h"

void MsgArgs::Mismatch(size_t i, const char* want) const {
  engine::log::Error("message argument " + std::to_string(i) + " is not a " + want + " (" + std::to_string(size_) +
                     " arguments)");
}

int32_t MsgArgs::IntSlow(size_t i) const {
  // Narrows without a range check: a stored 4294967297 reads back as 1.
  if (const int64_t* p = Exact<int64_t>(i)) return static_cast<int32_t>(*p);
  if (const bool* p = Exact<bool>(i)) return *p ? 1 : 0;
  Mismatch(i, "int");
  return 0;
}

int64_t MsgArgs::Long(size_t i) const {
  if (const int64_t* p = Exact<int64_t>(i)) return *p;
  if (const int32_t* p = Exact<int32_t>(i)) return *p;
  Mismatch(i, "long");
  return 0;
}

float MsgArgs::FloatSlow(size_t i) const {
  if (const double* p = Exact<double>(i)) return static_cast<float>(*p);
  if (const int32_t* p = Exact<int32_t>(i)) return static_cast<float>(*p);
  Mismatch(i, "float");
  return 0;
}

bool MsgArgs::BoolSlow(size_t i) const {
  Mismatch(i, "bool");
  return false;
}

engine::Vec3 MsgArgs::VecSlow(size_t i) const {
  Mismatch(i, "vector");
  return {};
}

std::vector<int> MsgArgs::Ints(size_t i) const {
  if (const std::vector<int>* p = Exact<std::vector<int>>(i)) return *p;
  Mismatch(i, "list of int");
  return {};
}

// The list holds only the pointer, so the number must outlive it. A stored null comes back as null
// with nothing logged.
const BigNumber* MsgArgs::Big(size_t i) const {
  if (const BigNumber* const* p = Exact<const BigNumber*>(i)) return *p;
  Mismatch(i, "BigNumber");
  return nullptr;
}
