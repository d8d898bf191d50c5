#pragma once
// The booted game with the city simulation under the test's control: tracks and walking paths can
// be swapped for straight test lines, passengers cleared, and the game bus recorded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "city/GroupInfo.h"
#include "city/LeaveMgr.h"
#include "city/MovePointInfo.h"
#include "city/MovePointMgr.h"
#include "city/PathCtrl.h"
#include "city/PeopleMgr.h"
#include "city/PeoplePathCtrl.h"
#include "city/SceneMgr.h"
#include "ads/AdRewardMgr.h"
#include "economy/IAdRewards.h"
#include "economy/CurrencyMgr.h"
#include "engine/Path.h"
#include "framework/BigNumber.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "support/GameFixture.h"

namespace citytest {

// Every message of the chosen kinds, in order.
class Recorder {
 public:
  // A BigNumber travels by reference, valid only during the send: its value is kept here.
  struct Entry {
    SendType type;
    MsgArgs args;
    double big = 0;
  };
  void Listen(std::initializer_list<SendType> types) {
    for (SendType t : types) {
      auto l = std::make_unique<Listener>(Listener{t, this});
      subs_.Tap(t, l.get(), &Listener::On);
      listeners_.push_back(std::move(l));
    }
  }
  int Count(SendType t) const {
    int n = 0;
    for (const auto& e : entries) n += e.type == t;
    return n;
  }
  std::vector<MsgArgs> All(SendType t) const {
    std::vector<MsgArgs> out;
    for (const auto& e : entries)
      if (e.type == t) out.push_back(e.args);
    return out;
  }
  // The value of the first BigNumber of each message of kind `t`.
  std::vector<double> Bigs(SendType t) const {
    std::vector<double> out;
    for (const auto& e : entries)
      if (e.type == t) out.push_back(e.big);
    return out;
  }
  void Clear() { entries.clear(); }
  std::vector<Entry> entries;

 private:
  struct Listener {
    SendType type;
    Recorder* rec;
    void On(const MsgArgs& a) {
      double big = 0;
      for (const MsgValue& v : a)
        if (const auto* b = std::get_if<const BigNumber*>(&v); b && *b) {
          big = (*b)->Number();
          for (int i = 0; i < (*b)->Units(); ++i) big *= 1000;
          break;
        }
      rec->entries.push_back({type, a, big});
    }
  };
  std::vector<std::unique_ptr<Listener>> listeners_;
  Subscriptions subs_;
};

// Straight segments through the anchors; `finalAnchor` (if ≥ 0) is flagged as the final station.
inline engine::BezierPath Line(const std::vector<engine::Vec3>& anchors, bool closed = false, int finalAnchor = -1) {
  std::vector<engine::Vec3> pts;
  const size_t n = anchors.size();
  const size_t segs = closed ? n : n - 1;
  for (size_t i = 0; i < segs; ++i) {
    const engine::Vec3 a = anchors[i], b = anchors[(i + 1) % n];
    pts.push_back(a);
    pts.push_back(a + (b - a) / 3.0f);
    pts.push_back(a + (b - a) * (2.0f / 3.0f));
  }
  if (!closed) pts.push_back(anchors.back());
  auto path = engine::BezierPath::FromPoints(pts, closed);
  EXPECT_TRUE(path.has_value());
  if (finalAnchor >= 0) path->SetFinalStation(finalAnchor, true);
  return *path;
}

class CityTest : public zrtest::GameTest {
 protected:
  void SetUp() override {
    zrtest::GameTest::SetUp();
    engine::log::SetStderrLevel(engine::LogLevel::Error);
  }

  GroupInfo& Train(int city = 1) { return *MovePointMgr::Instance().GetGroup(city); }
  PeopleGroup& People(int city = 1) { return *PeopleMgr::Instance().GetGroup(city); }
  LeaveGroup& Leaves(int city = 1) { return *LeaveMgr::Instance().GetGroup(city); }
  MovePointInfo& Car(int index, int city = 1) { return *Train(city).Car(index); }

  // One simulation step of the three managers (what the driver does at every fixed step).
  void SimStep(int steps = 1) {
    for (int i = 0; i < steps; ++i) {
      MovePointMgr::Instance().Update();
      PeopleMgr::Instance().Update();
      LeaveMgr::Instance().Update();
    }
  }

  // The city's track level `lv` becomes the one loop `path`, and the train restarts on it.
  void UseTrack(const engine::BezierPath& path, int city = 1, int lv = 1) {
    auto* go = engine::GameObject::Create("TestLoop");
    auto* pc = go->AddComponent<engine::PathCreator>();
    pc->SetPath(path);
    auto& proxy = PathCtrl::Instance()->pathDic.at("Scene_" + std::to_string(city));
    proxy->dic["Track_" + std::to_string(lv)] = {pc};
    Train(city).RoadChange();
  }

  // The city's walking paths of track level `lv` become `paths` (named "1", "2", …; a tag per
  // path, "" for none); the stations re-read them and lose their passengers.
  void UseWalks(const std::vector<engine::BezierPath>& paths, const std::vector<std::string>& tags = {}, int city = 1,
                int lv = 1) {
    std::vector<engine::PathCreator*> list;
    for (size_t i = 0; i < paths.size(); ++i) {
      auto* go = engine::GameObject::Create(std::to_string(i + 1));
      if (i < tags.size() && !tags[i].empty()) go->tag = tags[i];
      auto* pc = go->AddComponent<engine::PathCreator>();
      pc->SetPath(paths[i]);
      list.push_back(pc);
    }
    PeoplePathCtrl::Instance()->pathDic.at("Scene_" + std::to_string(city))->dic["Track_" + std::to_string(lv)] = list;
    ClearPassengers(city);
    People(city).stationDic.clear();
    People(city).InitStation();
  }

  void ClearPassengers(int city = 1) {
    People(city).pointList.clear();
    for (auto& [id, st] : People(city).stationDic) st->peopleList.clear();
  }

  // A passenger standing at the station's platform, ready to board.
  PeopleInfo* AddWaiting(int station, int color = 1, int city = 1) {
    PeopleInfo* p = People(city).AddPeople(station, 0);
    p->path = nullptr;
    p->waiting = true;
    ++People(city).waitingVersion;
    p->colorNum = color;
    p->typeNum = color == 4 ? 4 : 1;
    p->pos = People(city).stationDic.at(station)->finalPos;
    return p;
  }

  static double Value(const BigNumber& b) {
    double v = b.Number();
    for (int i = 0; i < b.Units(); ++i) v *= 1000;
    return v;
  }
  double Gold() const { return Value(CurrencyMgr::Instance().CurGold()); }
  void SetGold(double amount) {
    CurrencyMgr& c = CurrencyMgr::Instance();
    const BigNumber all(c.CurGold());
    c.MinGold(all);
    c.AddGold(BigNumber(amount));
  }
  // The ad offers' multipliers as the ad manager would report them.
  // The ad manager's triggers and step go on as usual.
  void SetMultipliers(float goldRewardMul, int doubleGold, int speedMultiple = 1) {
    fixed_.gold = goldRewardMul * static_cast<float>(doubleGold);
    fixed_.speed = speedMultiple;
    AdRewards::Install(fixed_);
  }

  Recorder rec;

 private:
  // The real ad manager with fixed gold and speed multipliers.
  struct FixedMultipliers final : IAdRewards {
    float gold = 1.0f;
    int speed = 1;
    ~FixedMultipliers() override { AdRewards::Uninstall(*this); }
    void TriggerExci(const std::string& point) override { AdRewardMgr::Instance().TriggerExci(point); }
    void AddExtraParam(const std::string& key, bool value) override {
      AdRewardMgr::Instance().AddExtraParam(key, value);
    }
    int ExpMultiple() const override { return AdRewardMgr::Instance().ExpMultiple(); }
    float GoldMultiple() const override { return gold; }
    int SpeedMultiple() const override { return speed; }
    void Update() override { AdRewardMgr::Instance().Update(); }
  };
  FixedMultipliers fixed_;
};

}  // namespace citytest
