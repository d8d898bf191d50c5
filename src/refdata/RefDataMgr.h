#pragma once
// Loads the seven reference tables at start-up, one after another, as routines on the persistent
// routine runner. After `Init` has ended the tables are complete and never change.
#include <fmt/format.h>

#include "engine/Routine.h"
#include "framework/LocalAssetMgr.h"
#include "framework/Singleton.h"
#include "refdata/D2TableMgr.h"

template <class T>
class BaseRefDataMgr : public Singleton<T> {
 public:
  // Table loads started and not yet finished.
  static inline int pendings = 0;

  // Loads the table of row class R (resource "refdata/" + its table name) into `table`.
  template <class K, class R>
  static engine::Routine Co_LoadGeneric(RefTable<K, R>& table) {
    ++pendings;
    const std::string name = D2TableMgr::TableName<R>();
    RefTable<K, R>* target = &table;
    LocalAssetMgr::Instance().Load_RefData(name, [target](std::shared_ptr<engine::TextAsset> asset) {
      ParsedTable parsed = D2TableMgr::LoadTable(asset.get(), 2, 3);
      if (D2TableMgr::LoadByTable(*target, parsed)) --pendings;
    });
    while (pendings > 0) co_await engine::NextFrame{};
  }
};

class RefDataMgr : public BaseRefDataMgr<RefDataMgr> {
 public:
  RefDataMgr();
  // Nothing to prepare before the loading screen.
  void InitBasic() {}
  // The routine that loads every table in order; start it on CoDelegator and wait for its end.
  engine::Routine Init();
  // Empties every table (a fresh process state for tests; the game never calls it).
  static void ClearTables();
};
