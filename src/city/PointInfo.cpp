#include "city/PointInfo.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace {

// A vector by the bits of its parts: what the headings are told apart by.
struct DirBits {
  uint32_t x, y, z;
  bool operator==(const DirBits&) const = default;
};
DirBits BitsOf(engine::Vec3 v) {
  return {std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y), std::bit_cast<uint32_t>(v.z)};
}

engine::Vec3 Heading(engine::Vec3 dir) { return engine::Quat::LookRotation(dir, engine::Vec3::Up()).ToEuler(); }

// Headings already worked out, by the bits of their direction: the heading follows from those
// alone, and points that run one path at one speed pass through the same directions (a train on
// every loop, each passenger on the way the one before took). A slot holds the last direction
// that fell into it; there are slots enough (6 MB) that the loops of the cities shown in turn
// outlast the passengers' directions, which seldom come again. An empty slot is all zero bits:
// the zero direction, whose heading is zero too (the identity's angles), so the table needs no
// filling and its pages cost nothing until they are used.
class HeadingMemo {
 public:
  struct Slot {  // plain parts, so that the table starts as zero bits in static storage
    DirBits dir;
    float euler[3];
    engine::Vec3 Euler() const { return {euler[0], euler[1], euler[2]}; }
  };
  // The slot for `bits`: it holds their heading if it holds them.
  Slot& Find(DirBits bits) {
    uint32_t h = bits.x * 0x9E3779B1u ^ bits.y * 0x85EBCA77u ^ bits.z * 0xC2B2AE3Du;
    h ^= h >> 15;
    return slots_[h & (kSlots - 1)];
  }
  static void Fill(Slot& slot, DirBits bits, engine::Vec3 dir) {
    const engine::Vec3 e = Heading(dir);
    slot = {bits, {e.x, e.y, e.z}};
  }

 private:
  static constexpr size_t kSlots = 1 << 18;
  Slot slots_[kSlots];
};
static_assert(std::is_trivially_default_constructible_v<HeadingMemo>);

HeadingMemo headings;  // the simulation runs on one thread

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
  // The angles follow from the direction alone: the same direction (to the bit) keeps them. At
  // first all four are zero, and so is the zero direction's heading.
  const DirBits bits = BitsOf(dir);
  if (bits == BitsOf(anglesDir_) && bits == BitsOf(m_dir) && BitsOf(euler) == BitsOf(anglesEuler_)) return;
  const HeadingMemo::Slot& slot = headings.Find(bits);
  if (!(slot.dir == bits)) [[unlikely]]
    return TurnAfresh(dir);
  m_dir = anglesDir_ = dir;
  euler = anglesEuler_ = slot.Euler();
}

void PointInfo::TurnAfresh(engine::Vec3 dir) {
  HeadingMemo::Slot& slot = headings.Find(BitsOf(dir));
  HeadingMemo::Fill(slot, BitsOf(dir), dir);
  m_dir = anglesDir_ = dir;
  euler = anglesEuler_ = slot.Euler();
}
