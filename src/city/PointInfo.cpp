#include "city/PointInfo.h"

#include <array>
#include <bit>
#include <cstdint>


void PointInfo::Update() {
  Move();
  CountPos();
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
  // The angles follow from the direction alone: the same direction (to the bit) keeps them.
  auto same = [](const engine::Vec3& a, const engine::Vec3& b) {
    using Bits = std::array<uint32_t, 3>;
    return std::bit_cast<Bits>(a) == std::bit_cast<Bits>(b);
  };
  if (anglesKnown_ && same(dir, anglesDir_) && same(m_dir, dir) && same(euler, anglesEuler_)) return;
  m_dir = dir;
  euler = engine::Quat::LookRotation(dir, engine::Vec3::Up()).ToEuler();
  anglesDir_ = dir;
  anglesEuler_ = euler;
  anglesKnown_ = true;
}
