#pragma once
// A small world for the economy and city tests: three cities, unlock tasks, one facility row per
// facility kind and one ornament row per ornament kind, with the managers started in the game's
// start-up order over an in-memory store. `Restart()` starts them again over the same store, the
// way a new process would find it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "city/SceneMgr.h"
#include "support/FakeServices.h"
#include "economy/CurrencyMgr.h"
#include "economy/FacilityMgr.h"
#include "economy/GradeMgr.h"
#include "economy/OrnamentMgr.h"
#include "economy/ScoreMgr.h"
#include "economy/StationMgr.h"
#include "economy/UpgradeMgr.h"
#include "engine/Engine.h"
#include "framework/BigNumber.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "framework/Singleton.h"
#include "refdata/RefFacility.h"
#include "refdata/RefOrnament.h"
#include "refdata/RefScene.h"
#include "refdata/RefTask.h"
#include "support/GameFixture.h"

namespace econtest {

// Every message of the chosen kinds, in the order they were sent.
class MsgLog {
 public:
  struct Entry {
    SendType type;
    MsgArgs args;
  };

  void Listen(std::initializer_list<SendType> types) {
    for (SendType t : types) {
      auto l = std::make_unique<Listener>(Listener{t, this});
      subs_.Tap(t, l.get(), &Listener::On);
      listeners_.push_back(std::move(l));
    }
  }
  const std::vector<Entry>& entries() const { return entries_; }
  std::vector<SendType> Types() const {
    std::vector<SendType> out;
    for (const auto& e : entries_) out.push_back(e.type);
    return out;
  }
  int Count(SendType t) const {
    int n = 0;
    for (const auto& e : entries_) n += e.type == t;
    return n;
  }
  // Arguments of the last message of kind `t` (an empty list when there was none).
  MsgArgs Last(SendType t) const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
      if (it->type == t) return it->args;
    return {};
  }
  void Clear() { entries_.clear(); }

 private:
  struct Listener {
    SendType type;
    MsgLog* log;
    void On(const MsgArgs& a) { log->entries_.push_back({type, a}); }
  };
  std::vector<std::unique_ptr<Listener>> listeners_;
  std::vector<Entry> entries_;
  Subscriptions subs_;
};

inline RefScene SceneRow(int index, int taskId, int cost, int bankStore) {
  RefScene r;
  r.Index = index;
  r.TaskID = taskId;
  r.Cost = cost;
  r.SceneName = "Scene_" + std::to_string(index);
  r.Desc = "City " + std::to_string(index);
  r.UIName = "city_" + std::to_string(index);
  r.BankStore = bankStore;
  return r;
}

inline RefTask TaskRow(int id, int condition) {
  RefTask t;
  t.TaskId = id;
  t.TaskType = TaskType::GradeNum;
  t.Condition = condition;
  return t;
}

inline RefFacility FacilityRow(int index, FacType type, int cost, int maxGrade, FacUpgrade upgrade, int taskId = 0) {
  RefFacility f;
  f.Index = index;
  f.TaskID = taskId;
  f.Cost = cost;
  f.FacilityName = std::string(EnumName(type));
  f.UIName = "fac_" + std::to_string(index);
  f.FacType = type;
  f.MaxGrade = maxGrade;
  f.FacUpgrade = upgrade;
  return f;
}

inline RefOrnament OrnamentRow(int index, OrnType type, int cost, int maxGrade, OrnUpgrade upgrade, int taskId = 0) {
  RefOrnament o;
  o.Index = index;
  o.TaskID = taskId;
  o.Cost = cost;
  o.OrnamentName = std::string(EnumName(type));
  o.UIName = "orn_" + std::to_string(index);
  o.OrnType = type;
  o.MaxGrade = maxGrade;
  o.OrnUpgrade = upgrade;
  return o;
}

class EconomyTest : public zrtest::EngineTest {
 protected:
  // City 1 starts unlocked; city 2 needs level 10, city 3 level 20.
  std::vector<RefScene> scenes{SceneRow(1, 0, 0, 10), SceneRow(2, 101, 100000, 20), SceneRow(3, 102, 5000000, 30)};
  std::vector<RefTask> tasks{TaskRow(101, 10), TaskRow(102, 20), TaskRow(201, 7)};
  std::vector<RefFacility> facilities{FacilityRow(1, FacType::BusStop, 100, 5, FacUpgrade::Null),
                                      FacilityRow(2, FacType::Bridge, 200, 1, FacUpgrade::Bridge),
                                      FacilityRow(3, FacType::FastFood, 100, 5, FacUpgrade::Ticket),
                                      FacilityRow(4, FacType::Donut, 300, 5, FacUpgrade::Speed, 201),
                                      FacilityRow(5, FacType::Park, 100, 5, FacUpgrade::Queue)};
  std::vector<RefOrnament> ornaments{OrnamentRow(1, OrnType::Tree, 50, 5, OrnUpgrade::Ticket),
                                     OrnamentRow(2, OrnType::Flower, 100, 5, OrnUpgrade::Speed),
                                     OrnamentRow(3, OrnType::PottedPlant, 100, 4, OrnUpgrade::Queue),
                                     OrnamentRow(4, OrnType::StreetLight, 100, 5, OrnUpgrade::Speed, 201)};

  void SetUp() override { EngineTest::SetUp(); }

  void FillTables() {
    RefTask::cacheMap.Clear();
    RefScene::cacheMap.Clear();
    RefFacility::cacheMap.Clear();
    RefOrnament::cacheMap.Clear();
    for (const auto& t : tasks) RefTask::cacheMap.Store(t.TaskId, std::make_unique<RefTask>(t));
    for (const auto& s : scenes) RefScene::cacheMap.Store(s.Index, std::make_unique<RefScene>(s));
    for (const auto& f : facilities) RefFacility::cacheMap.Store(f.Index, std::make_unique<RefFacility>(f));
    for (const auto& o : ornaments) RefOrnament::cacheMap.Store(o.Index, std::make_unique<RefOrnament>(o));
  }

  // The economy's part of the start-up, in its order (the current city is not entered).
  void Boot() {
    FillTables();
    ads.Install();
    offline.Install();
    GradeMgr::Instance().Init();
    CurrencyMgr::Instance().Init();
    ScoreMgr::Instance().Init();
    SceneMgr::Instance().Init();
    UpgradeMgr::Instance().Init();
    OrnamentMgr::Instance().InitList();
    OrnamentMgr::Instance().InitMsg();
    FacilityMgr::Instance().Init();
    StationMgr::Instance().Init();
  }

  // A new process over the same store.
  void Restart() {
    engine::Engine::Get().Reset();
    singleton_detail::ResetAll();
    ads.triggers.clear();
    ads.extraParams.clear();
    ads.expMultiple = 1.0f;
    offline.updateSDKData = nullptr;
    offline.isPollra = nullptr;
    msgs = std::make_unique<MsgLog>();
    Boot();
  }

  void SetGold(double amount) {
    CurrencyMgr& c = CurrencyMgr::Instance();
    const BigNumber all(c.CurGold());
    c.MinGold(all);
    c.AddGold(BigNumber(amount));
  }
  double Gold() const { return CurrencyMgr::Instance().CurGold().Number() * UnitsFactor(); }
  static double UnitsFactor() {
    double f = 1;
    for (int i = 0; i < CurrencyMgr::Instance().CurGold().Units(); ++i) f *= 1000;
    return f;
  }

  // What the ad manager was asked for.
  zrtest::FakeAdRewards ads;
  // The SDK refresh and the survey wall as the offline offer sees them.
  zrtest::FakeOfflineGate offline;
  std::unique_ptr<MsgLog> msgs = std::make_unique<MsgLog>();
};

}  // namespace econtest
