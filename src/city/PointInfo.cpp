#include "city/PointInfo.h"

#include "engine/Time.h"

float PointInfo::StepTime() { return engine::Time::fixedDeltaTime; }

void PointInfo::Update() {
  Move();
  CountPos();
}

void PointInfo::Move() {
  if (!path) return;
  curTime += StepTime() * speed;
  if (curTime >= path->length()) ArriveFinal();
}

void PointInfo::CountPos(bool withAngles) {
  if (!path) return;
  const auto at = path->SampleAtDistance(curTime, engine::EndOfPathInstruction::Stop, withAngles, &pathHint_);
  pos = at.point;
  if (withAngles) SetAngles(at.direction);
}

void PointInfo::CountAngles() {
  if (path) SetAngles(path->GetDirectionAtDistance(curTime, engine::EndOfPathInstruction::Stop));
}

void PointInfo::SetAngles(engine::Vec3 dir) {
  m_dir = dir;
  euler = engine::Quat::LookRotation(dir, engine::Vec3::Up()).ToEuler();
}
