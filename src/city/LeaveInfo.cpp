#include "city/LeaveInfo.h"

#include "city/LeaveGroup.h"
#include "economy/StationMgr.h"
#include "engine/Math.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "framework/ToolMgr.h"

LeaveInfo::LeaveInfo(int idx, LeaveGroup* g, PathPtr p, float delay, int color) : group(g), colorNum(color) {
  index = idx;
  path = std::move(p);
  curTime = -delay;
  SetSpeed();
  RandomPos();
}

void LeaveInfo::SetSpeed() {
  auto& dic = StationMgr::Instance().infoDic;
  auto it = dic.find(group->sceneID);
  const int lv = it == dic.end() ? 1 : it->second->GetLv(StationType::PeopleSpeed);
  speed = static_cast<float>(lv - 1) * 0.05f + 1;
}

void LeaveInfo::RandomPos() {
  const engine::Vec2 c = ToolMgr::GetCirclePoint(kStartRadius);
  const engine::Vec3 start = path ? path->GetPointAtDistance(0) : engine::Vec3{};
  curPos = start + engine::Vec3{c.x, 0, c.y};
  pos = curPos;
}

void LeaveInfo::Update() {
  Move();
  const bool shown = group->IsThisScene();
  if (curTime > 0) CountPos(shown);
  const float len = path ? path->length() : 0;
  const float t = len > 0 ? engine::Clamp01(curTime / len) : 1.0f;
  pos = curPos = engine::Vec3::Lerp(curPos, pos, t);
  if (group->IsThisScene() && !remove) Show(shown);
}

void LeaveInfo::Show(bool turned) {
  if (!turned && curTime > 0) CountAngles();
  Send::SendMsg(msg::LeaveMove{index, pos, euler, speed, curTime <= 0, colorNum});
}

void LeaveInfo::ArriveFinal() {
  curTime = 0;
  group->Remove(this);
  remove = true;
}
