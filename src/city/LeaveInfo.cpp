/*
 * Moves one passenger along its exit path and works out where it stands. Each step blends the last
 * place with the path's point, so places depend on every step before them. Hidden steps are
 * therefore only counted by Lag and replayed by CatchUp before the next place is needed.
 */
#include "city/LeaveInfo.h"

#include <bit>
#include <cstdint>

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
  // Level 1 gives speed 1, level 5 gives 1.2.
  speed = static_cast<float>(lv - 1) * 0.05f + 1;
}

void LeaveInfo::RandomPos() {
  const engine::Vec2 c = ToolMgr::GetCirclePoint(kStartRadius);
  const engine::Vec3 start = path ? path->GetPointAtDistance(0) : engine::Vec3{};
  curPos = start + engine::Vec3{c.x, 0, c.y};
  pos = curPos;
}

void LeaveInfo::Update() {
  const float before = curTime, advance = StepTime() * speed;  // what Move adds
  Move();
  const bool shown = group->IsThisScene();
  if (!shown && path && !remove) {
    Lag(before, advance);
    return;
  }
  Finish(shown);
}

void LeaveInfo::Finish(bool shown) {
  if (!remove) CatchUp();  // a passenger that has left is not shown again
  if (curTime > 0) CountPos(shown);
  const float len = path ? path->length() : 0;
  // The weight is the share of the path covered: 0 while waiting, which keeps the random start
  // spot, 0.25 at 2.5 of 10, and 1 at the end.
  const float t = len > 0 ? engine::Clamp01(curTime / len) : 1.0f;
  pos = curPos = engine::Vec3::Lerp(curPos, pos, t);
  if (group->IsThisScene() && !remove) Show(shown);
}

void LeaveInfo::Lag(float before, float advance) {
  // One run holds steps of a single advance, compared bit by bit; a change of speed or step time
  // replays the old run first.
  if (lagSteps_ > 0 && std::bit_cast<uint32_t>(advance) != std::bit_cast<uint32_t>(lagAdvance_)) CatchUp();
  if (lagSteps_ == 0) {
    lagFrom_ = before;
    lagAdvance_ = advance;
  }
  ++lagSteps_;
}

void LeaveInfo::CatchUp() {
  if (lagSteps_ == 0) return;
  const float now = curTime;
  const float len = path ? path->length() : 0;
  curTime = lagFrom_;
  for (int k = 0; k < lagSteps_; ++k) {
    // Added step by step, not multiplied, to repeat the float rounding of the real steps. From -1
    // by 0.5, three steps give -0.5, 0 and 0.5, and only the last reads the path.
    curTime += lagAdvance_;
    if (curTime > 0) CountPos(false);
    const float t = len > 0 ? engine::Clamp01(curTime / len) : 1.0f;
    pos = curPos = engine::Vec3::Lerp(curPos, pos, t);
  }
  curTime = now;
  lagSteps_ = 0;
}

void LeaveInfo::Show(bool turned) {
  if (!turned && curTime > 0) CountAngles();
  Send::SendMsg(msg::LeaveMove{index, pos, euler, speed, curTime <= 0, colorNum});
}

void LeaveInfo::ArriveFinal() {
  curTime = 0;
  group->Remove(this);
  // Keeps Finish from sending a LeaveMove with an index that may now belong to the next passenger.
  remove = true;
}
