#pragma once
// The local angles shown objects' turns came to. A transform's local angles are worked out from
// the world rotation asked for and its parent's world rotation alone, so the same turn (to the bit)
// under a parent turned the same (to the bit) comes to the same angles, whichever object takes it:
// they are written again without the trigonometry. Figures and cars follow the same paths with
// headings from the step's own table, so a city's turns are few and come round again and again.
// Whatever else turned the object meanwhile is overwritten either way.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

template <size_t N>
class TurnMemo {
 public:
  using Input = std::array<float, N>;

  // Turns `t` as `turnAfresh()` does (which must turn it from `input` alone, like SetRotation),
  // or writes the angles that turn came to last time under a parent turned the same.
  template <class TurnAfresh>
  static void Turn(engine::Transform& t, const Input& input, TurnAfresh&& turnAfresh) {
    const engine::Transform* p = t.parent();
    Key key{};
    for (size_t i = 0; i < N; ++i) key[i] = std::bit_cast<uint32_t>(input[i]);
    if (p) {
      const auto turn = std::bit_cast<std::array<uint32_t, 4>>(p->rotation());
      for (size_t i = 0; i < 4; ++i) key[N + i] = turn[i];
    }
    key[N + 4] = p ? 1 : 0;
    Table& table = Shared();
    if (const engine::Vec3* angles = table.Find(key)) {
      t.localEulerAngles = *angles;
      return;
    }
    turnAfresh();
    table.Add(key, t.localEulerAngles);
  }

  // Forgets every turn (for tests; the answers stay the same either way).
  static void Forget() { Shared().Clear(); }

 private:
  // The turn's bits, the parent's world rotation's bits (zero without a parent) and whether there
  // is a parent.
  using Key = std::array<uint32_t, N + 5>;

  // Open addressing with linear probing; it starts afresh when half full at its largest, so a
  // run that never repeats a turn keeps a bounded table.
  class Table {
   public:
    const engine::Vec3* Find(const Key& key) const {
      if (slots_.empty()) return nullptr;
      for (size_t i = Hash(key) & mask_;; i = (i + 1) & mask_) {
        const Slot& s = slots_[i];
        if (!s.used) return nullptr;
        if (Same(s.key, key)) return &s.angles;
      }
    }
    void Add(const Key& key, engine::Vec3 angles) {
      if ((count_ + 1) * 2 > slots_.size()) Grow();
      for (size_t i = Hash(key) & mask_;; i = (i + 1) & mask_) {
        Slot& s = slots_[i];
        if (!s.used) {
          s = {true, key, angles};
          ++count_;
          return;
        }
        if (Same(s.key, key)) return;
      }
    }
    void Clear() {
      slots_.clear();
      count_ = 0;
      mask_ = 0;
    }

   private:
    static constexpr size_t kFirst = 256, kLargest = size_t{1} << 15;
    struct Slot {
      bool used = false;
      Key key{};
      engine::Vec3 angles;
    };
    static bool Same(const Key& a, const Key& b) {  // word by word, inline (not a memcmp call)
      bool same = true;
      for (size_t i = 0; i < a.size(); ++i) same &= a[i] == b[i];
      return same;
    }
    static size_t Hash(const Key& key) {
      uint64_t h = 0x9E3779B97F4A7C15ull;
      for (uint32_t w : key) h = (h ^ w) * 0xFF51AFD7ED558CCDull;
      return static_cast<size_t>(h ^ (h >> 29));
    }
    void Grow() {
      std::vector<Slot> old;
      old.swap(slots_);
      const size_t size = old.empty() ? kFirst : old.size() * 2;
      count_ = 0;
      if (size > kLargest) {  // a bounded table: begin again with the turns to come
        slots_.assign(kFirst, Slot{});
        mask_ = kFirst - 1;
        return;
      }
      slots_.assign(size, Slot{});
      mask_ = size - 1;
      for (const Slot& s : old)
        if (s.used) Add(s.key, s.angles);
    }
    std::vector<Slot> slots_;
    size_t count_ = 0, mask_ = 0;
  };

  static Table& Shared() {
    static Table table;
    return table;
  }
};
