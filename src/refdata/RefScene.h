#pragma once
// Cities: unlock task, base cost, scene template, list title, icon and bank capacity.
#include "refdata/RefBase.h"

class RefScene : public RefRowOf<RefScene, int> {
 public:
  static constexpr const char* kClassName = "RefScene";

  int Index = 0;
  int TaskID = 0;
  int Cost = 0;
  std::string SceneName;
  std::string Desc;
  std::string UIName;
  int BankStore = 0;

  std::string GetFirstKeyName() const override { return "Index"; }
  void LoadByLine(const RefRow& _value, int _line) override;
};
