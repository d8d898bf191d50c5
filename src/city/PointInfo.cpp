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

void PointInfo::CountPos() {
  if (!path) return;
  using engine::EndOfPathInstruction;
  pos = path->GetPointAtDistance(curTime, EndOfPathInstruction::Stop);
  euler = path->GetRotationAtDistance(curTime, EndOfPathInstruction::Stop).ToEuler();
  m_dir = path->GetDirectionAtDistance(curTime, EndOfPathInstruction::Stop);
}
