#include "engine/Math.h"

namespace engine {

Vec3 Quat::ToEuler() const {
  // Inverse of Euler(): yaw (Y), pitch (X), roll (Z).
  float sinp = 2.0f * (w * x - y * z);
  float pitch = std::fabs(sinp) >= 1.0f ? std::copysign(kPi / 2, sinp) : std::asin(sinp);
  float yaw = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
  float roll = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
  auto wrap = [](float d) { return d < 0 ? d + 360.0f : d; };
  return {wrap(pitch * kRad2Deg), wrap(yaw * kRad2Deg), wrap(roll * kRad2Deg)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.Normalized();
  if (f.SqrLength() < 1e-12f) return {};
  float yaw = std::atan2(f.x, f.z) * kRad2Deg;
  float pitch = -std::asin(f.y < -1 ? -1 : (f.y > 1 ? 1 : f.y)) * kRad2Deg;
  (void)up;
  return Euler({pitch, yaw, 0});
}

}  // namespace engine
