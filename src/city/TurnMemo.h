#pragma once
// The local angles a shown object's last turn came to. A transform's local angles are worked out
// from the world rotation asked for and its parent's world rotation alone, so the same turn (to the
// bit) under the same parent, turned the same, comes to the same angles: they are written again
// without the trigonometry. Whatever else turned the object meanwhile is overwritten either way.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "engine/Math.h"
#include "engine/Object.h"

template <size_t N>
class TurnMemo {
 public:
  using Input = std::array<float, N>;

  // The angles `t` would come to from the turn `input`, if it was worked out for this parent's
  // rotation already; else false, and Remember after turning it.
  bool Recall(engine::Transform& t, const Input& input) {
    const engine::Transform* p = t.parent();
    parentTurn_ = p ? p->rotation() : engine::Quat{};
    if (!known_ || parent_ != p || !Same(input, input_) || !Same(parentTurn_, turnedUnder_)) return false;
    t.localEulerAngles = angles_;
    return true;
  }
  // Call right after turning `t` from `input` (with Recall's parent rotation still current).
  void Remember(const engine::Transform& t, const Input& input) {
    known_ = true;
    parent_ = t.parent();
    input_ = input;
    turnedUnder_ = parentTurn_;
    angles_ = t.localEulerAngles;
  }

 private:
  template <class T>
  static bool Same(const T& a, const T& b) {
    using Bits = std::array<uint32_t, sizeof(T) / sizeof(uint32_t)>;
    return std::bit_cast<Bits>(a) == std::bit_cast<Bits>(b);
  }

  bool known_ = false;
  const engine::Transform* parent_ = nullptr;
  Input input_{};
  engine::Quat parentTurn_, turnedUnder_;
  engine::Vec3 angles_;
};
