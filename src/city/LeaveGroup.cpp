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
