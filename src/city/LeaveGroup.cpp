#include "city/LeaveGroup.h"

#include <algorithm>

#include "city/LeaveCtrl.h"
#include "framework/Messages.h"
#include "framework/Send.h"

void LeaveGroup::AddPeople(float delay, int colorNum) {
  PathPtr path = LeaveCtrl::Instance()->GetPath();
  if (!path) return;
  pointList.push_back(
      std::make_shared<LeaveInfo>(static_cast<int>(pointList.size()), this, std::move(path), delay, colorNum));
}

void LeaveGroup::Remove(LeaveInfo* info) {
  if (IsThisScene()) Send::SendMsg(msg::RemoveLeave{info->index});
  RemovePoints([info](const PointInfo* p) { return p == info; });
  RefreshIndex();
}

void LeaveGroup::Update() {
  // A hidden passenger's step sends nothing (one that reaches its end leaves the list unseen), so
  // the city stays hidden throughout it.
  if (IsThisScene() || stepEveryPassenger)
    PointGroup::Update();
  else
    StepPoints([](PointInfo* p) { static_cast<LeaveInfo*>(p)->StepHidden(); });
}
