#pragma once
// One typed reference table: rows by key, also enumerable in file order. Storing under a key that
// is already present replaces that row in place, so it keeps the position of the first row that
// used the key. Small non-negative integer keys are also found through a direct index, since some
// tables (the number suffixes) are read for every amount on screen.
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

template <class K, class R>
class RefTable {
 public:
  size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  bool contains(const K& key) const { return rows_.count(key) != 0; }
  // The row, or nullptr (no message; `GetRef` of the row class logs).
  const R* Find(const K& key) const {
    if constexpr (std::is_integral_v<K> && !std::is_same_v<K, bool>) {
      if (key >= 0 && key < static_cast<K>(kDirect))
        return static_cast<size_t>(key) < direct_.size() ? direct_[static_cast<size_t>(key)] : nullptr;
    }
    auto it = rows_.find(key);
    return it == rows_.end() ? nullptr : it->second.get();
  }
  // Every row in file order.
  const std::vector<const R*>& All() const { return order_; }
  auto begin() const { return order_.begin(); }
  auto end() const { return order_.end(); }

  void Store(const K& key, std::unique_ptr<R> row) {
    const R* raw = row.get();
    auto [it, inserted] = rows_.try_emplace(key, nullptr);
    if (!inserted) {
      for (auto& p : order_)
        if (p == it->second.get()) p = raw;
    } else {
      order_.push_back(raw);
    }
    it->second = std::move(row);
    if constexpr (std::is_integral_v<K> && !std::is_same_v<K, bool>) {
      if (key >= 0 && key < static_cast<K>(kDirect)) {
        const auto slot = static_cast<size_t>(key);
        if (slot >= direct_.size()) direct_.resize(slot + 1, nullptr);
        direct_[slot] = raw;
      }
    }
  }
  void Clear() {
    order_.clear();
    rows_.clear();
    direct_.clear();
  }

 private:
  std::map<K, std::unique_ptr<R>> rows_;
  std::vector<const R*> order_;
  static constexpr size_t kDirect = 4096;
  std::vector<const R*> direct_;
};
