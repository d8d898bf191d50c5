#pragma once
// The named parameters of one SDK call, written as one JSON object whose keys keep the order in
// which they were first set (setting a key again replaces its value in place).
#include <cstdint>
#include <string>

#include "sdk/SDKJson.h"

namespace Vuxa {

class ParamTable {
 public:
  ParamTable& Set(const std::string& key, const std::string& value) { return Put(key, OrderedJson(value)); }
  ParamTable& Set(const std::string& key, const char* value) { return Put(key, OrderedJson(std::string(value))); }
  ParamTable& Set(const std::string& key, int32_t value) { return Put(key, OrderedJson(value)); }
  ParamTable& Set(const std::string& key, double value) { return Put(key, OrderedJson(value)); }
  ParamTable& Set(const std::string& key, bool value) { return Put(key, OrderedJson(value)); }
  ParamTable& Set(const std::string& key, const ParamTable& nested) { return Put(key, nested.obj_); }

  const OrderedJson& json() const { return obj_; }
  bool empty() const { return obj_.empty(); }
  size_t size() const { return obj_.size(); }
  std::string Text() const { return DumpJson(obj_); }

 private:
  ParamTable& Put(const std::string& key, OrderedJson v) {
    obj_[key] = std::move(v);
    return *this;
  }
  OrderedJson obj_ = OrderedJson::object();
};

}  // namespace Vuxa
