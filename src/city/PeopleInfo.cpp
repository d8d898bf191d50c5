/*
 * Takes an arriving passenger through three states: walking while `path` is set, stepping aside
 * once ArriveFinal has dropped the path, and standing once `waiting` is true. curTime is a
 * distance along the path in the first state and elapsed time in the second, so RandomPos sets it
 * back to zero between them. While the passenger's city is on display, a step ends with a
 * PeopleMove message.
 */
#include "city/PeopleInfo.h"

#include "city/PeopleGroup.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "framework/ToolMgr.h"

PeopleInfo::PeopleInfo(int idx, PeopleGroup* g, PathPtr p, float progress) : group(g) {
  index = idx;
  path = std::move(p);
  if (group->IsGold()) {
    typeNum = colorNum = kGoldType;
  } else {
    typeNum = ToolMgr::RangeWithMax(1, 3);
    colorNum = ToolMgr::RangeWithMax(1, 3);
  }
  // A progress of 0.25 on a path of length 8 starts the walk at distance 2.
  if (progress > 0 && path) curTime = path->length() * progress;
  speed = group->speed;
}

void PeopleInfo::Update() {
  const bool shown = group->IsThisScene();
  if (path) {
    // Only the display reads a walking passenger's place (its arrival works it out itself).
    Move();
    if (shown) CountPos(true);
  } else if (!waiting) {
    StepAside();
  }
  if (group->IsThisScene() && curTime >= 0) Show(shown);
}

void PeopleInfo::StepAside() {
  curTime += StepTime();
  if (curTime >= targetTime) {
    curTime = targetTime;
    waiting = true;
    ++group->waitingVersion;
  }
  // A target time of zero, as with a group speed of 0, must not be divided by: the passenger is at
  // its spot at once.
  const float t = targetTime > 0 ? curTime / targetTime : 1.0f;
  pos = engine::Vec3::Lerp(lastPos, targetPos, t);
  euler = engine::Vec3::Lerp(lastDir, targetDir, t);
}

void PeopleInfo::Show(bool placed) {
  if (!placed) CountPos(true);  // the city came on display during this step
  Send::SendMsg(msg::PeopleMove{index, pos, euler, waiting, speed, typeNum, colorNum});
}

void PeopleInfo::ArriveFinal() {
  curTime = path->length();
  // Must come before RandomPos, which starts from pos and euler, and before the path is dropped,
  // as CountPos does nothing without one.
  CountPos();
  RandomPos();
  path = nullptr;
}

void PeopleInfo::SetSpeed() { speed = group->speed; }

void PeopleInfo::RandomPos() {
  const engine::Vec2 c = ToolMgr::GetCirclePoint(kWaitRadius);
  const engine::Vec3 step{c.x, 0, c.y};
  lastPos = pos;
  targetPos = pos + step;
  curTime = 0;
  targetTime = group->speed > 0 ? engine::Vec3::Distance(lastPos, targetPos) / group->speed : 0;
  lastDir = euler;
  // A step of almost no length has no direction to look in, so the heading stays.
  targetDir = step.SqrLength() > 1e-12f ? engine::Quat::LookRotation(step).ToEuler() : euler;
}
