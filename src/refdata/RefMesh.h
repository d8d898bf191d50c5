#pragma once
// Train car models: "train_" + car index (0 is the engine) → length and starting offset.
#include "refdata/RefBase.h"

class RefMesh : public RefRowOf<RefMesh, std::string> {
 public:
  static constexpr const char* kClassName = "RefMesh";

  std::string Name;
  float Length = 0;
  float StartPosZ = 0;

  std::string GetFirstKeyName() const override { return "Name"; }
  void LoadByLine(const RefRow& _value, int _line) override;
};
