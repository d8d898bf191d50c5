#include "city/PointInfo.h"

#include <array>
#include <bit>
#include <cstdint>

namespace {

using DirBits = std::array<uint32_t, 3>;

engine::Vec3 Heading(engine::Vec3 dir) { return engine::Quat::LookRotation(dir, engine::Vec3::Up()).ToEuler(); }

// Headings already worked out, by the bits of their direction: the heading follows from those
// alone, and points that run one path at one speed pass through the same directions (a train on
// every loop, each passenger on the way the one before took). A slot holds the last direction
// that fell into it; there are slots enough (6 MB) that the loops of the cities shown in turn
// outlast the passengers' directions, which seldom come again.
class HeadingMemo {
 public:
  HeadingMemo() {
    const Slot empty{{0, 0, 0}, Heading({})};
    slots_.fill(empty);
  }
  engine::Vec3 Get(engine::Vec3 dir) {
    const DirBits bits = std::bit_cast<DirBits>(dir);
    uint32_t h = bits[0] * 0x9E3779B1u ^ bits[1] * 0x85EBCA77u ^ bits[2] * 0xC2B2AE3Du;
    h ^= h >> 15;
    Slot& slot = slots_[h & (kSlots - 1)];
    if (slot.dir != bits) slot = {bits, Heading(dir)};
    return slot.euler;
  }

 private:
  static constexpr size_t kSlots = 1 << 18;
  struct Slot {
    DirBits dir;
    engine::Vec3 euler;
  };
  std::array<Slot, kSlots> slots_;
};

}  // namespace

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
    return std::bit_cast<DirBits>(a) == std::bit_cast<DirBits>(b);
  };
  if (anglesKnown_ && same(dir, anglesDir_) && same(m_dir, dir) && same(euler, anglesEuler_)) return;
  m_dir = dir;
  static HeadingMemo memo;  // the simulation runs on one thread
  euler = memo.Get(dir);
  anglesDir_ = dir;
  anglesEuler_ = euler;
  anglesKnown_ = true;
}
