/*
 * Loads the seven reference tables in a fixed order and empties them on reset. Init awaits each
 * Co_LoadGeneric in turn, and each of those waits until the shared count `pendings` is back at
 * zero. The tables are static members of the row classes, so they outlive the manager object.
 */
#include "refdata/RefDataMgr.h"

#include "engine/Log.h"
#include "framework/CoDelegator.h"
#include "refdata/RefFacility.h"
#include "refdata/RefLanguage.h"
#include "refdata/RefMesh.h"
#include "refdata/RefOrnament.h"
#include "refdata/RefScene.h"
#include "refdata/RefTask.h"
#include "refdata/RefUnits.h"

RefDataMgr::RefDataMgr() {
  // The tables are process state: a reset of the singletons empties them too.
  singleton_detail::RegisterReset([] {
    ClearTables();
    // A count left over from an interrupted load would keep the next Co_LoadGeneric waiting.
    pendings = 0;
    RefLanguage::curLang = RefLanguage::kEnglish;
  });
}

engine::Routine RefDataMgr::Init() {
  engine::log::Info("RefDataMgr Init Start!!!");
  co_await CoDelegator::Coroutine(Co_LoadGeneric(RefTask::cacheMap), "LoadTable.task");
  co_await CoDelegator::Coroutine(Co_LoadGeneric(RefUnits::cacheMap), "LoadTable.units");
  co_await CoDelegator::Coroutine(Co_LoadGeneric(RefScene::cacheMap), "LoadTable.scene");
  co_await CoDelegator::Coroutine(Co_LoadGeneric(RefOrnament::cacheMap), "LoadTable.ornament");
  co_await CoDelegator::Coroutine(Co_LoadGeneric(RefFacility::cacheMap), "LoadTable.facility");
  co_await CoDelegator::Coroutine(Co_LoadGeneric(RefMesh::cacheMap), "LoadTable.mesh");
  co_await CoDelegator::Coroutine(Co_LoadGeneric(RefLanguage::cacheMap), "LoadTable.language");
  engine::log::Info("RefDataMgr Init End!!!");
}

// A table added to Init needs its line here too, or its rows survive a reset.
void RefDataMgr::ClearTables() {
  RefTask::cacheMap.Clear();
  RefUnits::cacheMap.Clear();
  RefScene::cacheMap.Clear();
  RefOrnament::cacheMap.Clear();
  RefFacility::cacheMap.Clear();
  RefMesh::cacheMap.Clear();
  RefLanguage::cacheMap.Clear();
}
