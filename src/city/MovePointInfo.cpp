#include "city/MovePointInfo.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "city/GroupInfo.h"
#include "city/PeopleInfo.h"
#include "city/PeopleMgr.h"
#include "city/SceneMgr.h"
#include "framework/Messages.h"
#include "framework/Send.h"

namespace {
// value limited to [lo, hi]; when the range is empty the upper end wins.
int ClampInt(int value, int lo, int hi) {
  if (value < lo) value = lo;
  if (value > hi) value = hi;
  return value;
}
}  // namespace

MovePointInfo::MovePointInfo(GroupInfo* g, int idx) : group(g) {
  index = idx;
  if (idx > 0) {
    if (const MovePointInfo* prev = group->Car(idx - 1)) {
      curTime = prev->curTime - scale;
      isFinish = prev->isFinish;
    }
  }
  path = group->curPath;
  SetSpeed();
}

void MovePointInfo::Update() { Step(PeopleMgr::Instance().GetGroup(group->sceneID), SceneMgr::Instance()); }

void MovePointInfo::StepOn(bool shown) {
  // A car on display needs its place and heading every step; a hidden one only its place, and
  // only where the platform check reads it (Check works it out there).
  if (shown) PlaceShown();
  CheckAt(shown);
  if (group->IsThisScene() && curTime > 0) Show(shown);
}

void MovePointInfo::Show(bool placed) {
  if (!placed) CountPos(true);  // the city came on display during this step
  const bool isLast = index + 1 == group->CarCount();
  Send::SendMsg(msg::MovePoint{index, pos, euler, isLast, m_dir, colorList});
}

void MovePointInfo::PlaceShown() {
  if (!path) return;
  if (placedPath_ != path.get()) FindPlacedLoop();
  const float steps = (curTime + scale * static_cast<float>(index)) / (StepTime() * speed);
  if (!(steps >= 0 && steps < static_cast<float>(kPlacedSteps)) || GroupInfo::stepEveryCar) {
    CountPos(true);
    return;
  }
  const auto k = static_cast<size_t>(steps + 0.5f);
  std::vector<Placed>& known = placedLoop_->steps;
  const auto bits = std::bit_cast<uint32_t>(curTime);
  if (k < known.size() && known[k].known && known[k].distance == bits) {
    pos = known[k].pos;
    euler = known[k].euler;
    m_dir = known[k].dir;
    return;
  }
  CountPos(true);
  if (k >= known.size()) known.resize(std::min(kPlacedSteps, std::max(k + 1, 2 * known.size())));
  known[k] = {bits, true, pos, euler, m_dir};
}

void MovePointInfo::FindPlacedLoop() {
  placedPath_ = path.get();
  std::erase_if(placedLoops_, [](const PlacedLoop& l) { return l.path.expired(); });
  for (PlacedLoop& loop : placedLoops_)
    if (loop.path.lock() == path) {
      placedLoop_ = &loop;
      return;
    }
  if (placedLoops_.size() >= kPlacedLoops) placedLoops_.erase(placedLoops_.begin());
  placedLoops_.push_back({path, {}});
  placedLoop_ = &placedLoops_.back();
}

void MovePointInfo::ForgetPlaces() {
  placedLoops_.clear();
  placedLoop_ = nullptr;
  placedPath_ = nullptr;
}

bool MovePointInfo::MeasureClearance(const PeopleGroup* people) {
  float nearest = INFINITY;
  bool allOutOfReach = true;
  for (const auto& [id, station] : people->StationList()) {
    // The boarding check passes over the car's own last station and platforms nobody waits at:
    // they count again once the car boards elsewhere or someone starts waiting.
    if (id == curStationID || station->GetWaittingPeople() < 1) continue;
    const float dx = pos.x - station->finalPos.x, dz = pos.z - station->finalPos.z;
    const float squared = dx * dx + dz * dz;
    nearest = std::min(nearest, std::sqrt(squared));
    // As the boarding check decides it (a distance that is not a number is not out of reach).
    allOutOfReach = allOutOfReach && squared > kBoardingReach * kBoardingReach;
  }
  clearPath_ = path.get();
  clearLayout_ = people->layoutVersion;
  clearWaiting_ = people->waitingVersion;
  clearStation_ = curStationID;
  clearFrom_ = curTime;
  // A tenth and a twentieth of a unit spare for the rounding of the path's distances and points.
  clearUntil_ = curTime + ((nearest - kBoardingReach) * 0.9f - 0.05f);
  return allOutOfReach;
}

void MovePointInfo::ForeseeQuiet(const PeopleGroup* people, uint64_t epoch) {
  ForgetQuiet();
  if (isFinish || !path) return;
  // The first distance at which Move or Quiet would see something, as they compare.
  float wake = path->length();
  float from = -INFINITY;
  if (curPeople > 0) wake = std::min(wake, group->stationTime);
  if (curPeople < maxPeople && people) {
    if (!ClearanceHolds(people) || std::isnan(clearUntil_)) return;
    wake = std::min(wake, std::nextafter(clearUntil_, INFINITY));
    from = clearFrom_;
  }
  quietEpoch_ = epoch;
  quietFrom_ = from;
  wake_ = wake;
}

void MovePointInfo::Check() { CheckAt(true); }

void MovePointInfo::CheckAt(bool posKnown) {
  if (curPeople < maxPeople) {
    const PeopleGroup* people = PeopleMgr::Instance().GetGroup(group->sceneID);
    if (people && path && ClearOfPlatforms(people)) people = nullptr;
    if (people) {
      if (!posKnown) CountPos(false);
      const bool noneInReach = MeasureClearance(people);
      // By place: should a boarding's messages add stations, the list is made again in place, the
      // new ones after the ones already there, as in the map.
      const auto& stations = people->StationList();
      for (size_t k = 0; k < stations.size() && !noneInReach; ++k) {
        const auto [id, station] = stations[k];
        if (id == curStationID) continue;
        const float dx = pos.x - station->finalPos.x, dz = pos.z - station->finalPos.z;
        // Squared, which decides exactly as the distance itself would (the reach squares exactly).
        if (dx * dx + dz * dz > kBoardingReach * kBoardingReach || station->GetWaittingPeople() < 1) continue;
        curStationID = id;
        const auto& list = station->peopleList;
        const int gold = static_cast<int>(std::count_if(
            list.begin(), list.end(), [](const auto& p) { return p->colorNum == PeopleInfo::kGoldType; }));
        if (MovePointInfo* idle = group->GetIdleTrain()) idle->StationBoarding(id, static_cast<int>(list.size()), gold);
      }
    }
  }
  if (curTime >= group->stationTime && curPeople > 0) {
    overStation = true;
    const std::vector<int> colors = colorList;
    group->StopStation(index, curPeople, colors);
    curPeople = 0;
    colorList.clear();
    if (group->IsThisScene()) Send::SendMsg(msg::TrainColorCube{index, colorList});
  }
}

void MovePointInfo::StationBoarding(int stationID, int count, int goldCount) {
  const int free = maxPeople - curPeople;
  if (group->IsThisScene()) {
    const BigNumber amount = group->price * static_cast<double>(ClampInt(free, 1, count));
    Send::SendMsg(msg::EffectCoin{index, amount, false});
    if (goldCount > 0) {
      const BigNumber dollars(static_cast<double>(goldCount));
      Send::SendMsg(msg::EffectCoin{index, dollars, true});
    }
  }
  Send::SendMsg(msg::StationBoarding{group->sceneID, stationID, index, free});
}

void MovePointInfo::AddPeople(int colorNum) {
  ForgetQuiet();  // now it unloads at the final station
  ++curPeople;
  colorList.push_back(colorNum);
  if (group->IsThisScene()) Send::SendMsg(msg::TrainColorCube{index, colorList});
  Send::SendMsg(msg::AddExp{kExpPerPassenger});
  GroupInfo::PayFare(group->price);
  if (colorNum == PeopleInfo::kGoldType) SceneMgr::Instance().AddBank(group->sceneID, 1);
}

void MovePointInfo::ArriveFinal() {
  ForgetQuiet();
  curPeople = 0;
  curTime = -(scale * static_cast<float>(index));
  colorList.clear();
  curStationID = 0;
  isFinish = true;
  group->Finish();
}

// A car that takes a new loop also takes the train's speed for it, so that every loop is run in
// the round time of the speed upgrade whatever its length.
void MovePointInfo::SetPath(PathPtr p) {
  PointInfo::SetPath(std::move(p));
  ForgetQuiet();
  isFinish = false;
  overStation = false;
  SetSpeed();
}

void MovePointInfo::Reset() {
  ForgetQuiet();
  curStationID = 0;
  curTime = -(scale * static_cast<float>(index));
  isFinish = false;
  overStation = false;
  path = group->curPath;
  SetSpeed();
}

void MovePointInfo::SetSpeed() {
  if (path) speed = group->speed;
}
