/*
 * Runs the passengers of one city from arrival to boarding. Update moves them and advances a bus
 * timer, which adds a load at randomly drawn stations each time it reaches spawnTime. When a car
 * asks to board, StationBoarding takes waiting passengers out of the group and its station and
 * reports each to the train by message. movers_ is a shortcut into pointList, trusted only while
 * the recorded list size and waitingVersion match, so code that changes pointList has to keep that
 * record in step.
 */
#include "city/PeopleGroup.h"

#include <algorithm>

#include "city/PeoplePathCtrl.h"
#include "economy/FacilityMgr.h"
#include "economy/StationMgr.h"
#include "framework/BigNumber.h"
#include "engine/Random.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "framework/ToolMgr.h"
#include "sdk/PelkoSDK.h"

namespace {

bool CashOutShown() { return Vuxa::PelkoSDK::HasInstance() && Vuxa::PelkoSDK::Instance()->showPPEntrance(); }

int FacilityGrade(int sceneID, FacType type) {
  const FacilityInfo* f = FacilityMgr::Instance().GetInfo(sceneID, type);
  return f ? f->Grade() : 0;
}

}  // namespace

// The order matters: the upgrades set the capacity and load size, InitStation then creates
// stations with that capacity, and only then are there stations to draw for the passengers.
PeopleGroup::PeopleGroup(int sceneID) : PointGroup(sceneID) {
  SetStationUpgrade();
  InitStation();
  RandomAdd();
  Add(perBusPeople);
}

void PeopleGroup::SetStationUpgrade() {
  auto& dic = StationMgr::Instance().infoDic;
  if (auto it = dic.find(sceneID); it != dic.end()) {
    const StationInfo& s = *it->second;
    // Level 1 is the base rate and each further level adds 0.15, so level 3 gives 1.3. A city
    // without station info keeps the values it had.
    busSpeed = static_cast<float>(s.GetLv(StationType::BusSpeed) - 1) * 0.15f + 1;
    perBusPeople = s.GetLv(StationType::BusPeople) + 1;
    speed = static_cast<float>(s.GetLv(StationType::PeopleSpeed) - 1) * 0.05f + 1;
    maxStationPeople = s.GetLv(StationType::StationPeople) + 1;
  }
  for (auto& [id, station] : stationDic) station->SetCount(maxStationPeople);
  for (auto& p : pointList) p->SetSpeed();
}

void PeopleGroup::InitStation() {
  stationCount = PeoplePathCtrl::Instance()->GetPathCount(sceneID);
  for (int id = 1; id <= stationCount; ++id) {
    auto& slot = stationDic[id];
    if (!slot) {
      slot = std::make_unique<Station>(id, this);
      // A new station needs its capacity here, since SetStationUpgrade reaches only stations that
      // already exist.
      slot->SetCount(maxStationPeople);
    }
    slot->SetPath();
  }
}

bool PeopleGroup::IsGold() {
  if (!CashOutShown()) return false;
  // Each grade of the two facilities shortens the cycle by 5: grades 1 and 1 give 10, and a total
  // of 4 gives 0, which becomes 1.
  int n = GOLD_CYCLE - 5 * (FacilityGrade(sceneID, FacType::FastFood) + FacilityGrade(sceneID, FacType::Donut));
  if (n < 2) n = 1;
  if (goldCycle <= 0) {
    goldCycle = n;
    curGoldIndex = ToolMgr::Range(1, n);
  }
  // goldCycle counts down from n, so with n = 10 and a drawn index of 4 the seventh passenger is
  // the gold one. A grade gained midway counts from the next cycle.
  const bool gold = goldCycle == curGoldIndex;
  --goldCycle;
  return gold;
}

void PeopleGroup::StationBoarding(int stationID, int trainIndex, int free) {
  auto it = stationDic.find(stationID);
  if (it == stationDic.end()) return;
  Station& station = *it->second;
  auto& list = station.peopleList;
  int gold = 0;
  for (size_t i = 0; i < list.size() && free > 0;) {
    // This copy keeps the passenger alive after both lists have dropped it, as its index and
    // colour are still read below.
    std::shared_ptr<PeopleInfo> p = list[i];
    if (!p->waiting) {
      ++i;
      continue;
    }
    // Noted before the removal changes pointList's size; afterwards the new size is recorded only
    // if movers_ was in step before.
    const bool moversKnown = moversListSize_ == pointList.size();
    RemovePoints([&p](const PointInfo* q) { return q == p.get(); });
    // A passenger that began waiting since the last refresh may still be listed here, and would
    // leave a dangling pointer.
    std::erase(movers_, p.get());
    moversListSize_ = moversKnown ? pointList.size() : kMoversUnknown;
    if (IsThisScene()) Send::SendMsg(msg::RemovePeople{p->index, trainIndex});
    // i is not advanced after this, because the next passenger slides into the same position.
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    station.ListChanged();
    RefreshIndex();
    Send::SendMsg(msg::TrainPeopleChange{sceneID, trainIndex, p->colorNum});
    --free;
    if (p->colorNum == PeopleInfo::kGoldType) ++gold;
  }
  if (gold > 0 && IsThisScene()) {
    const BigNumber dollars(static_cast<double>(gold));
    Send::SendMsg(msg::EffectCoin{trainIndex, dollars, true});
  }
}

void PeopleGroup::Update() {
  // Nothing in a hidden city's passenger step sends a message, so the city stays hidden throughout
  // it, and each passenger on its way takes its hidden step.
  if (IsThisScene() || stepEveryPassenger) {
    PointGroup::Update();
  } else if (IsUnlock()) {
    const std::vector<PeopleInfo*>& movers = Movers();
    // A passenger that starts waiting during this loop stays in the list until the loop is over;
    // the version check below then takes it out.
    for (PeopleInfo* p : movers) p->StepHidden();
  }
  if (moversWaiting_ != waitingVersion) RefreshMovers();  // those who started waiting leave the list
  curTime += PointInfo::StepTime() * busSpeed;
  if (curTime >= spawnTime) {
    // Reset before Add, which sets the timer back for each passenger it places. A load of 2 at bus
    // speed 1 leaves it at -1, so BusMove reports a negative fraction at first.
    curTime = 0;
    Add(perBusPeople);
  }
  if (IsThisScene()) Send::SendMsg(msg::BusMove{curTime / spawnTime});
}

void PeopleGroup::RandomAdd() {
  const int k = UsableStationCount();
  // Between one passenger per usable station and a full house: 3 stations holding 3 each give 3 to
  // 9.
  const int n = ToolMgr::RangeWithMax(k, k * maxStationPeople);
  for (int i = 0; i < n; ++i) {
    const int station = GetRandomStation();
    const float progress = engine::Random::Range(0.75f, 1.0f);
    if (station != 0) AddPeople(station, progress);
  }
}

void PeopleGroup::Add(int count) {
  for (int i = 0; i < count; ++i) {
    const int station = GetCanUseStation();
    if (station == 0) continue;
    PeopleInfo* p = AddPeople(station, 0);
    // Staggers the load: with perTime 0.5 the third passenger starts 1.0 behind the first. A
    // passenger skipped for lack of a station still uses up its turn.
    p->curTime -= perTime * static_cast<float>(i);
    // Scaled by busSpeed because Update advances the timer at that rate, so each passenger delays
    // the next load by perTime of step time.
    curTime -= perTime * busSpeed;
  }
  if (IsThisScene() && curTime < 0) Send::SendMsg(msg::BusSpawnPeople{});
}

PeopleInfo* PeopleGroup::AddPeople(int stationID, float progress) {
  // The station must exist, as at() throws otherwise; both callers filter out the 0 that means no
  // station.
  Station& station = *stationDic.at(stationID);
  auto p = std::make_shared<PeopleInfo>(static_cast<int>(pointList.size()), this, station.curPath, progress);
  const bool moversKnown = moversListSize_ == pointList.size();
  pointList.push_back(p);
  station.peopleList.push_back(p);
  station.ListChanged();
  if (moversKnown) movers_.push_back(p.get());
  moversListSize_ = moversKnown ? pointList.size() : kMoversUnknown;
  return p.get();
}

void PeopleGroup::RefreshMovers() {
  if (moversListSize_ != pointList.size()) {
    // The list was changed behind the group's back (it is only ever cleared so): made afresh.
    movers_.clear();
    for (const auto& p : pointList) {
      auto* q = static_cast<PeopleInfo*>(p.get());
      if (!q->waiting) movers_.push_back(q);
    }
    moversListSize_ = pointList.size();
  } else {
    std::erase_if(movers_, [](const PeopleInfo* p) { return p->waiting; });
  }
  moversWaiting_ = waitingVersion;
}

int PeopleGroup::GetCanUseStation() const {
  std::vector<int>& ids = drawIds_;
  ids.clear();
  for (const auto& [id, station] : stationDic)
    if (station->CanUse()) ids.push_back(id);
  if (ids.empty()) return 0;
  return ids[static_cast<size_t>(ToolMgr::Range(0, static_cast<int>(ids.size())))];
}

int PeopleGroup::GetRandomStation() const {
  std::vector<int>& ids = drawIds_;
  ids.clear();
  // Unlike GetCanUseStation, this tests the path and the free room directly.
  for (const auto& [id, station] : stationDic)
    if (station->curPath && !station->IsFull()) ids.push_back(id);
  if (ids.empty()) return 0;
  return ids[static_cast<size_t>(ToolMgr::Range(0, static_cast<int>(ids.size())))];
}

int PeopleGroup::UsableStationCount() const {
  return static_cast<int>(
      std::count_if(stationDic.begin(), stationDic.end(), [](const auto& kv) { return kv.second->CanUse(); }));
}

int PeopleGroup::WaitingCount() const {
  int n = 0;
  for (const auto& [id, station] : stationDic) n += station->GetWaittingPeople();
  return n;
}

void PeopleGroup::MakeStationList() const {
  stationList_.clear();
  for (const auto& [id, station] : stationDic) stationList_.emplace_back(id, station.get());
  // Recording the version lets StationList return this list until a platform may have moved or the
  // number of stations differs.
  stationListLayout_ = layoutVersion;
}
