// A hidden city's passengers take a step of their own (a waiting one does nothing, a walker only
// moves on, a departing one only counts its steps), and its cars only move on while they are
// short of what they foresaw; a shown car takes its place from an earlier round where it was at
// the same distance of the same loop: held bit for bit to their full steps, through what changes
// them.
#include <cstring>
#include <string>
#include <vector>

#include "city/CityFixture.h"
#include "economy/UpgradeMgr.h"
#include "engine/Random.h"
#include "framework/LocalSave.h"

namespace citytest {
namespace {

class HiddenStepTest : public CityTest {
 protected:
  // Everything a run leaves behind, as bytes: the messages (floats by their bits) and every
  // passenger's and car's state in both cities, the gold and the next draw.
  struct Trace {
    std::string messages, state;
  };

  template <class T>
  static void Put(std::string& out, const T& v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
  }

  static void PutMessages(std::string& out, const Recorder& rec) {
    for (const auto& e : rec.entries) {
      Put(out, static_cast<int>(e.type));
      Put(out, e.big);
      for (const MsgValue& v : e.args) {
        Put(out, static_cast<int>(v.index()));
        std::visit(
            [&]<class T>(const T& x) {
              if constexpr (std::is_arithmetic_v<T>) {
                Put(out, x);
              } else if constexpr (std::is_same_v<T, engine::Vec3>) {
                Put(out, x.x), Put(out, x.y), Put(out, x.z);
              } else if constexpr (std::is_same_v<T, std::string>) {
                out += x;
              } else if constexpr (std::is_same_v<T, std::vector<int>>) {
                for (int k : x) Put(out, k);
              }
            },
            v);
      }
    }
  }

  void PutPoints(std::string& out, const PointGroup& g) {
    Put(out, g.pointList.size());
    for (const auto& p : g.pointList) {
      Put(out, p->index), Put(out, p->curTime), Put(out, p->speed);
      Put(out, p->pos.x), Put(out, p->pos.y), Put(out, p->pos.z);
      Put(out, p->euler.x), Put(out, p->euler.y), Put(out, p->euler.z);
      if (const auto* q = dynamic_cast<const PeopleInfo*>(p.get())) Put(out, q->waiting), Put(out, q->colorNum);
      if (const auto* c = dynamic_cast<const MovePointInfo*>(p.get())) {
        Put(out, c->curPeople), Put(out, c->curStationID), Put(out, c->isFinish), Put(out, c->overStation);
        for (int k : c->colorList) Put(out, k);
      }
    }
  }

  // City 2 runs hidden while city 1 is shown: its passengers walk, wait, board and leave; its
  // walking speed is raised, its train gets a car more and a faster round, its track level (and
  // with it the stations) changes; it comes on display while passengers are on their way out, and
  // goes back.
  Trace Run(bool fullStep) {
    PeopleGroup::stepEveryPassenger = LeaveGroup::stepEveryPassenger = GroupInfo::stepEveryCar = fullStep;
    SceneMgr::Instance().GetInfo(2)->IsUnlock(true);
    SceneMgr::Instance().ChangeScene(1);
    rec.Listen({SendType::PeopleMove, SendType::RemovePeople, SendType::TrainPeopleChange, SendType::StationBoarding,
                SendType::EffectCoin, SendType::MovePoint, SendType::BusMove, SendType::BusSpawnPeople,
                SendType::LeaveMove, SendType::RemoveLeave, SendType::GoldChange});
    auto phase = [&](int steps) {
      SimStep(steps);
      Trace t;
      PutMessages(t.messages, rec);
      rec.Clear();
      return t.messages;
    };
    Trace all;
    all.messages += phase(1500);
    LocalSave::SetInt("Station_2_PeopleSpeed", 11);
    Send::SendMsg(msg::StationLvUp{2});
    all.messages += phase(900);
    // Both trains run faster from the middle of a round: the shown one leaves the distances of
    // its earlier rounds.
    const float speed = Train(2).speed;
    UpgradeMgr::Instance().GetUpgradeInfo(2)->LvUp(UpgradeType::Train);
    for (int city : {1, 2}) UpgradeMgr::Instance().GetUpgradeInfo(city)->LvUp(UpgradeType::Speed);
    EXPECT_EQ(Train(2).CarCount(), 3);
    EXPECT_GT(Train(2).speed, speed);
    all.messages += phase(700);
    SceneMgr::Instance().GetInfo(2)->RefreshRoadLv(2, false);
    all.messages += phase(900);
    // On display while unloaded passengers walk off hidden.
    for (int k = 0; k < 3000 && Leaves(2).pointList.empty(); ++k) all.messages += phase(1);
    EXPECT_FALSE(Leaves(2).pointList.empty());
    all.messages += phase(20);
    SceneMgr::Instance().ChangeScene(2);
    all.messages += phase(300);
    SceneMgr::Instance().ChangeScene(1);
    all.messages += phase(900);
    for (int city : {1, 2}) {
      PutPoints(all.state, People(city));
      PutPoints(all.state, Train(city));
      PutPoints(all.state, Leaves(city));
    }
    Put(all.state, Gold());
    Put(all.state, engine::Random::Range(0.0f, 1.0f));
    PeopleGroup::stepEveryPassenger = LeaveGroup::stepEveryPassenger = GroupInfo::stepEveryCar = false;
    return all;
  }
};

TEST_F(HiddenStepTest, TheHiddenStepChangesNoMessageAndNoState) {
  const Trace hidden = Run(false);
  TearDown();
  SetUp();
  const Trace full = Run(true);
  // The run must have passed through passengers waiting hidden and boarding there.
  EXPECT_GT(hidden.messages.size(), 1000u);
  EXPECT_EQ(hidden.messages.size(), full.messages.size());
  EXPECT_TRUE(hidden.messages == full.messages);
  EXPECT_TRUE(hidden.state == full.state);
}

}  // namespace
}  // namespace citytest
