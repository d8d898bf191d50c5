#include "framework/MsgArgs.h"

void MsgArgs::Mismatch(size_t i, const char* want) const {
  engine::log::Error("message argument " + std::to_string(i) + " is not a " + want + " (" +
                     std::to_string(values_.size()) + " arguments)");
}

int32_t MsgArgs::Int(size_t i) const {
  if (i < values_.size()) {
    const auto& v = values_[i];
    if (auto* p = std::get_if<int32_t>(&v)) return *p;
    if (auto* p = std::get_if<int64_t>(&v)) return static_cast<int32_t>(*p);
    if (auto* p = std::get_if<bool>(&v)) return *p ? 1 : 0;
  }
  Mismatch(i, "int");
  return 0;
}

int64_t MsgArgs::Long(size_t i) const {
  if (i < values_.size()) {
    if (auto* p = std::get_if<int64_t>(&values_[i])) return *p;
    if (auto* p = std::get_if<int32_t>(&values_[i])) return *p;
  }
  Mismatch(i, "long");
  return 0;
}

float MsgArgs::Float(size_t i) const {
  if (i < values_.size()) {
    const auto& v = values_[i];
    if (auto* p = std::get_if<float>(&v)) return *p;
    if (auto* p = std::get_if<double>(&v)) return static_cast<float>(*p);
    if (auto* p = std::get_if<int32_t>(&v)) return static_cast<float>(*p);
  }
  Mismatch(i, "float");
  return 0;
}

bool MsgArgs::Bool(size_t i) const {
  if (i < values_.size()) {
    if (auto* p = std::get_if<bool>(&values_[i])) return *p;
  }
  Mismatch(i, "bool");
  return false;
}

std::string MsgArgs::Str(size_t i) const {
  if (i < values_.size())
    if (auto* p = std::get_if<std::string>(&values_[i])) return *p;
  Mismatch(i, "string");
  return {};
}

engine::Vec3 MsgArgs::Vec(size_t i) const {
  if (i < values_.size())
    if (auto* p = std::get_if<engine::Vec3>(&values_[i])) return *p;
  Mismatch(i, "vector");
  return {};
}

std::vector<int> MsgArgs::Ints(size_t i) const {
  if (i < values_.size())
    if (auto* p = std::get_if<std::vector<int>>(&values_[i])) return *p;
  Mismatch(i, "list of int");
  return {};
}

const BigNumber* MsgArgs::Big(size_t i) const {
  if (i < values_.size())
    if (auto* p = std::get_if<const BigNumber*>(&values_[i])) return *p;
  Mismatch(i, "BigNumber");
  return nullptr;
}
