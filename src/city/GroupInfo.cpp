/*
 * Runs the train of one city: its path, its speed, its cars and the income from each stop. Update
 * steps every car in full while the city is on display, and otherwise lets cars with a valid
 * forecast take a cheaper quiet move. StopStation unloads a car and books its fares, and Finish
 * starts the next round once all cars are done. SetPath must come before whatever uses the length,
 * the station or curPath.
 */
#include "city/GroupInfo.h"

#include <algorithm>

#include "city/MovePointInfo.h"
#include "city/PathCtrl.h"
#include "city/PeopleInfo.h"
#include "city/PeopleMgr.h"
#include "city/SceneMgr.h"
#include "economy/IAdRewards.h"
#include "economy/CurrencyMgr.h"
#include "economy/UpgradeMgr.h"
#include "framework/Messages.h"
#include "framework/Send.h"

// Returns 0 while the city is on display, otherwise a number that changes whenever the display
// state, the passenger group or one of its versions does. Forecasts are made and checked against
// this number, so such a change makes the cars step in full again. Cars drop their remembered
// places as the city goes from shown to hidden.
inline uint64_t GroupInfo::QuietEpoch(const PeopleGroup* people, const SceneMgr& scenes) {
  const bool shown = scenes.IsThisScene(sceneID);
  const int layout = people ? people->layoutVersion : -1, waiting = people ? people->waitingVersion : -1;
  if (shown != quietShown_ || people != quietPeople_ || layout != quietLayout_ || waiting != quietWaiting_) {
    ++quietEpoch_;
    if (quietShown_ && !shown)
      for (int i = 0; i < CarCount(); ++i) Car(i)->ForgetPlaces();
    quietShown_ = shown;
    quietPeople_ = people;
    quietLayout_ = layout;
    quietWaiting_ = waiting;
  }
  return shown ? 0 : quietEpoch_;
}

void GroupInfo::Update() {
  // Every car of the train asks for the same passengers (PeopleMgr's groups are made once).
  const PeopleGroup* people = PeopleMgr::Instance().GetGroup(sceneID);
  const SceneMgr& scenes = SceneMgr::Instance();
  uint64_t quiet = QuietEpoch(people, scenes);
  if (quiet == 0 || stepEveryCar) {
    // On display every car's step sends its move; each still reads whether its city is shown.
    StepPoints([people, &scenes](PointInfo* p) { static_cast<MovePointInfo*>(p)->Step(people, scenes); });
    return;
  }
  // quiet is captured by reference: when one car's step changes the number, the cars after it are
  // checked against the new one.
  StepPoints([&](PointInfo* p) {
    auto* car = static_cast<MovePointInfo*>(p);
    const bool foreseen = car->Foreseen(quiet);
    if (foreseen && car->MoveQuietly()) return;
    quiet = StepCar(*car, foreseen, people, scenes);
  });
}

// moved tells the car that MoveQuietly was already tried in this step. A new forecast is made only
// if the city is still hidden after the step.
uint64_t GroupInfo::StepCar(MovePointInfo& car, bool moved, const PeopleGroup* people, const SceneMgr& scenes) {
  car.StepAfter(moved, people, scenes);
  // The step may have sent anything: the next car sees what it changed.
  const uint64_t quiet = QuietEpoch(people, scenes);
  if (quiet != 0) car.ForeseeQuiet(people, quiet);
  return quiet;
}

// The path comes first because RefreshPoint divides its length by the round time to get the speed.
GroupInfo::GroupInfo(int sceneID) : PointGroup(sceneID) {
  perTime = 0.2f;
  SetPath();
  RefreshPoint();
}

void GroupInfo::SetPath() {
  const SceneInfo* info = SceneMgr::Instance().GetInfo(sceneID);
  // A city without info counts as road level 1. If no path is found, the old path, station and
  // speed all stay in use.
  PathPtr next = PathCtrl::Instance()->GetPath(sceneID, info ? info->RoadLv() : 1, curPath);
  if (!next) return;
  curPath = std::move(next);
  ++quietEpoch_;  // a new final station
  length = curPath->length();
  const StationPlace& at = StationOn(curPath);
  stationPos = at.pos;
  stationTime = at.time;
  if (time > 0) speed = length / time;
}

// A path never changes, and a round draws from the few loops of one track level: each loop's final
// station is worked out once.
const GroupInfo::StationPlace& GroupInfo::StationOn(const PathPtr& path) {
  for (const StationPlace& known : stations_)
    if (known.path.lock() == path) return known;
  std::erase_if(stations_, [](const StationPlace& k) { return k.path.expired(); });
  StationPlace place;
  place.path = path;
  const auto& flags = path->finalStation();
  const auto& points = path->bezierPoints();
  for (size_t i = 0; i < flags.size() && i < points.size(); i += 3)
    if (flags[i]) place.pos = points[i];
  // Kept as a distance, not a fraction: 0.25 on a path of length 80 gives 20.
  place.time = path->GetClosestTimeOnPath(place.pos) * path->length();
  stations_.push_back(place);
  // The reference holds only until the next call that adds or drops an entry, so SetPath copies
  // the values at once.
  return stations_.back();
}

void GroupInfo::RefreshPoint() {
  const UpgradeInfo* up = UpgradeMgr::Instance().GetUpgradeInfo(sceneID);
  if (!up) return;
  const int cars = up->GetCarCount();
  price = up->GetPriceValue();
  time = up->GetRoundTime();
  speed = time > 0 ? length / time : 0;
  // Cars are only added, never removed. Going from 3 to 5 cars, the first three get the new speed
  // and two are created with indexes 3 and 4.
  for (int i = 0; i < cars; ++i) {
    if (i < CarCount())
      Car(i)->SetSpeed();
    else
      pointList.push_back(std::make_shared<MovePointInfo>(this, CarCount()));
  }
}

void GroupInfo::StopStation(int index, int count, const std::vector<int>& colorList) {
  stopTrainID = index;
  const int gold = static_cast<int>(std::count(colorList.begin(), colorList.end(), PeopleInfo::kGoldType));
  // Only the coin texts depend on the city being shown; the fares, experience and bank below are
  // booked for hidden cities too.
  if (IsThisScene()) {
    const BigNumber amount = price * static_cast<double>(count);
    Send::SendMsg(msg::EffectCoin{index, amount, false});
    if (gold > 0) {
      const BigNumber dollars(static_cast<double>(gold));
      Send::SendMsg(msg::EffectCoin{index, dollars, true});
    }
  }
  for (size_t k = 0; k < colorList.size(); ++k) {
    // The first passenger adds no delay. From offset 0 with perTime 0.2, three passengers leave at
    // 0, 0.2 and 0.4, and the next car's first also gets 0.4, as the offset runs on until Finish
    // clears it.
    if (k > 0) offsetTime += perTime;
    Send::SendMsg(msg::PeopleLeave{sceneID, offsetTime, colorList[k]});
    Send::SendMsg(msg::AddExp{MovePointInfo::kExpPerPassenger});
    PayFare(price);
    if (colorList[k] == PeopleInfo::kGoldType) SceneMgr::Instance().AddBank(sceneID, 1);
  }
}

// Does nothing until the last car has finished. The new path is chosen before the cars are given
// curPath, so the whole train starts the round on the same loop.
void GroupInfo::Finish() {
  for (int i = 0; i < CarCount(); ++i)
    if (!Car(i)->isFinish) return;
  SetPath();
  Send::SendMsg(msg::CompleteRound{});
  for (int i = 0; i < CarCount(); ++i) Car(i)->SetPath(curPath);
  offsetTime = 0;
}

void GroupInfo::AddPeople(int index, int colorNum) {
  if (MovePointInfo* car = Car(index)) car->AddPeople(colorNum);
}

void GroupInfo::RoadChange() {
  SetPath();
  for (int i = 0; i < CarCount(); ++i) Car(i)->Reset();
}

// Returns the first car by index that has room and has not passed the station, or null when there
// is none.
MovePointInfo* GroupInfo::GetIdleTrain() const {
  for (int i = 0; i < CarCount(); ++i) {
    MovePointInfo* car = Car(i);
    if (!car->IsFull() && !car->overStation) return car;
  }
  return nullptr;
}

// The cast relies on pointList holding only MovePointInfo objects, which is what RefreshPoint puts
// there.
MovePointInfo* GroupInfo::Car(int index) const {
  if (index < 0 || index >= CarCount()) return nullptr;
  return static_cast<MovePointInfo*>(pointList[static_cast<size_t>(index)].get());
}

int GroupInfo::RidingCount() const {
  int n = 0;
  for (int i = 0; i < CarCount(); ++i) n += Car(i)->curPeople;
  return n;
}

// The multiplier is read for each fare, so a change in the offer counts from the next passenger
// on.
void GroupInfo::PayFare(const BigNumber& price) {
  const BigNumber fare = price * static_cast<double>(AdRewards::Get().GoldMultiple());
  CurrencyMgr::Instance().AddGold(fare);
}
