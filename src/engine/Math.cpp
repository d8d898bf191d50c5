#include "engine/Math.h"

namespace engine {

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The library's answers, with those for a zero argument given directly (asin ±0 and
// atan2(±0, x > 0) are ±0 exactly): level paths make most of these zero.
float Asin(float v) { return v == 0 ? v : std::asin(v); }
float Atan2(float y, float x) { return y == 0 && x > 0 ? y : std::atan2(y, x); }
}  // namespace

Vec3 Quat::ToEuler() const {
  // Inverse of Euler(): yaw (Y), pitch (X), roll (Z).
  float sinp = 2.0f * (w * x - y * z);
  float pitch = std::fabs(sinp) >= 1.0f ? std::copysign(kPi / 2, sinp) : Asin(sinp);
  float yaw = Atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
  float roll = Atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
  auto wrap = [](float d) { return d < 0 ? d + 360.0f : d; };
  return {wrap(pitch * kRad2Deg), wrap(yaw * kRad2Deg), wrap(roll * kRad2Deg)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.Normalized();
  if (f.SqrLength() < 1e-12f) return {};
  float yaw = Atan2(f.x, f.z) * kRad2Deg;
  float pitch = -Asin(f.y < -1 ? -1 : (f.y > 1 ? 1 : f.y)) * kRad2Deg;
  (void)up;
  return Euler({pitch, yaw, 0});
}

bool ParseHexColor(std::string_view text, Color& out) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return false;
  float c[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < text.size(); i += 2) {
    const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

}  // namespace engine
