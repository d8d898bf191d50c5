// The angles a shown point sends (look along its direction, as Euler angles) and the rotations the
// display builds from them must come out bit for bit as the plain library formulas give them, the
// zero-angle shortcuts included: the display compares and stores these values.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "city/PointInfo.h"
#include "engine/Math.h"
#include "engine/Path.h"

namespace {

using engine::Quat;
using engine::Vec3;

Quat RefAxisAngle(Vec3 axis, float degrees) {
  const Vec3 a = axis.Normalized();
  const float h = degrees * engine::kDeg2Rad * 0.5f, s = std::sin(h);
  return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quat RefEuler(Vec3 deg) {
  return RefAxisAngle({0, 1, 0}, deg.y) * RefAxisAngle({1, 0, 0}, deg.x) * RefAxisAngle({0, 0, 1}, deg.z);
}

Vec3 RefToEuler(Quat q) {
  const float sinp = 2.0f * (q.w * q.x - q.y * q.z);
  const float pitch = std::fabs(sinp) >= 1.0f ? std::copysign(engine::kPi / 2, sinp) : std::asin(sinp);
  const float yaw = std::atan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
  const float roll = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  auto wrap = [](float d) { return d < 0 ? d + 360.0f : d; };
  return {wrap(pitch * engine::kRad2Deg), wrap(yaw * engine::kRad2Deg), wrap(roll * engine::kRad2Deg)};
}

Quat RefLookRotation(Vec3 forward) {
  const Vec3 f = forward.Normalized();
  if (f.SqrLength() < 1e-12f) return {};
  const float yaw = std::atan2(f.x, f.z) * engine::kRad2Deg;
  const float pitch = -std::asin(f.y < -1 ? -1 : (f.y > 1 ? 1 : f.y)) * engine::kRad2Deg;
  return RefEuler({pitch, yaw, 0});
}

std::string Bits(Vec3 v) {
  return std::to_string(std::bit_cast<uint32_t>(v.x)) + "," + std::to_string(std::bit_cast<uint32_t>(v.y)) + "," +
         std::to_string(std::bit_cast<uint32_t>(v.z));
}
std::string Bits(Quat q) { return Bits(Vec3{q.x, q.y, q.z}) + "," + std::to_string(std::bit_cast<uint32_t>(q.w)); }

// Level and sloped directions in every quadrant, along the axes, with signed zeros, straight up
// and down, and too short to have a direction.
const Vec3 kDirections[] = {
    {1, 0, 0},
    {-1, 0, 0},
    {0, 0, 1},
    {0, 0, -1},
    {-0.0f, 0, 1},
    {-0.0f, 0, -1},
    {0.6f, 0, 0.8f},
    {-0.6f, 0, 0.8f},
    {0.6f, 0, -0.8f},
    {-0.6f, -0.0f, -0.8f},
    {0.3f, 0.1f, -2},
    {-4, -0.25f, 1.5f},
    {0, 1, 0},
    {0, -1, 0},
    {1e-3f, 0, -1e-3f},
    {1e-8f, 0, 0},
    {0, 0, 0},
    {0.70710678f, 0, 0.70710678f},
    {2.5f, 1e-7f, -0.001f},
};

TEST(DisplayAnglesTest, LookAnglesMatchThePlainFormulasBitForBit) {
  for (const Vec3 d : kDirections) {
    EXPECT_EQ(Bits(Quat::LookRotation(d, Vec3::Up())), Bits(RefLookRotation(d))) << Bits(d);
    EXPECT_EQ(Bits(Quat::LookRotation(d, Vec3::Up()).ToEuler()), Bits(RefToEuler(RefLookRotation(d)))) << Bits(d);
  }
  // A sweep of level directions round the circle, as cars and walkers on level paths have them.
  for (int k = 0; k < 3600; ++k) {
    const float a = static_cast<float>(k) * 0.1f * engine::kDeg2Rad;
    const Vec3 d{std::sin(a), 0, std::cos(a)};
    ASSERT_EQ(Bits(Quat::LookRotation(d).ToEuler()), Bits(RefToEuler(RefLookRotation(d)))) << k;
  }
}

TEST(DisplayAnglesTest, EulerRotationsAndBackMatchThePlainFormulasBitForBit) {
  const Vec3 angles[] = {{0, 0, 0},       {-0.0f, 90, -0.0f}, {0, 359.9f, 0},    {0, -45, 0}, {30, 200, 0}, {0, 0, 15},
                         {-0.0f, 0, 360}, {10, -0.0f, -20},   {89.9f, 12, 0.5f}, {0, 180, 0}, {270, 0, 0}};
  for (const Vec3 e : angles) {
    EXPECT_EQ(Bits(Quat::Euler(e)), Bits(RefEuler(e))) << Bits(e);
    EXPECT_EQ(Bits(Quat::Euler(e).ToEuler()), Bits(RefToEuler(RefEuler(e)))) << Bits(e);
  }
}

// Headings are remembered by direction and shared between points: whatever a point meets first or
// again, forwards or backwards, after other points have filled the memory with tens of thousands of
// other directions, its angles are the plain formulas' for its own direction.
TEST(DisplayAnglesTest, ShownPointsHeadingsAreThePlainFormulasWhateverThePointsMetBefore) {
  const std::vector<Vec3> hills = {{0, 0, 0}, {40, 3, 5}, {55, -2, 60}, {10, 1, 70}, {-30, 0, 35}};
  auto path = std::make_shared<const engine::VertexPath>(engine::BezierPath::FromAnchors(hills, true), 0.01f);
  // The memory starts as zero bits, which stand for the zero direction with its heading.
  ASSERT_EQ(Bits(Quat::LookRotation({}).ToEuler()), Bits(Vec3{}));
  PointInfo walker, follower, back;
  walker.path = follower.path = back.path = path;
  const float len = path->length(), step = 0.0037f;
  auto check = [&](PointInfo& p, float at, const char* who) {
    p.curTime = at;
    p.CountPos(true);
    ASSERT_EQ(Bits(p.m_dir), Bits(path->GetDirectionAtDistance(at))) << who << " at " << at;
    ASSERT_EQ(Bits(p.euler), Bits(RefToEuler(RefLookRotation(p.m_dir)))) << who << " at " << at;
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (float d = 0; d < len; d += step) check(walker, d, "walker");
    for (float d = 0; d < len; d += step) check(follower, d, "follower");
    for (float d = len; d > 0; d -= step * 3) check(back, d, "backwards");
  }
  // A point whose angles were changed from outside works them out again.
  const float last = walker.curTime;
  walker.euler = {1, 2, 3};
  check(walker, last, "disturbed");
}

}  // namespace
