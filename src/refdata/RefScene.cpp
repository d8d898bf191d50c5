/*
 * Copies one table line into the scene's fields by column name, once the base class has taken it.
 */
#include "refdata/RefScene.h"

void RefScene::LoadByLine(const RefRow& _value, int _line) {
  RefBase::LoadByLine(_value, _line);
  Index = GetInt("Index");
  TaskID = GetInt("TaskID");
  Cost = GetInt("Cost");
  SceneName = GetString("SceneName");
  Desc = GetString("Desc");
  UIName = GetString("UIName");
  BankStore = GetInt("BankStore");
}
