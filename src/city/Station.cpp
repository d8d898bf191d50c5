/*
 * Resolves a station's walking path, decides whether it can take another passenger and recounts
 * the waiting ones. CanUse stays false until SetPath has found a path.
 */
#include "city/Station.h"

#include <algorithm>

#include "city/PeopleGroup.h"
#include "city/PeopleInfo.h"
#include "city/PeoplePathCtrl.h"
#include "economy/FacilityMgr.h"

Station::Station(int id, PeopleGroup* g) : stationID(id), group(g), cityWaiting_(&g->waitingVersion) {}

void Station::SetPath() {
  // Raised before the early return, so losing the path also counts as a layout change.
  ++group->layoutVersion;
  const engine::PathCreator* pc = PeoplePathCtrl::Instance()->GetPath(group->sceneID, std::to_string(stationID));
  if (!pc || pc->path().empty()) {
    curPath = nullptr;
    bridge = false;
    return;
  }
  curPath = pc->sharedPath();
  bridge = pc->gameObject() && pc->gameObject()->CompareTag("Bridge");
  finalPos = curPath->GetPointAtTime(1, engine::EndOfPathInstruction::Stop);
}

bool Station::CanUse() const {
  if (bridge) {
    const FacilityInfo* b = FacilityMgr::Instance().GetInfo(group->sceneID, FacType::Bridge);
    if (!b || b->Grade() <= 0) return false;
  }
  return curPath && !IsFull();
}

void Station::CountWaiting() const {
  waiting_ = static_cast<int>(
      std::count_if(peopleList.begin(), peopleList.end(), [](const auto& p) { return p->waiting; }));
  // The stored list version starts at -1 and listVersion_ at 0, so the first query has to count.
  waitingFor_ = {*cityWaiting_, listVersion_, peopleList.size()};
}
