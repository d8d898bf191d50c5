#pragma once
// One typed reference table: rows by key, also enumerable in file order. Storing under a key that
// is already present replaces that row in place, so it keeps the position of the first row that
// used the key.
#include <map>
#include <memory>
#include <vector>

template <class K, class R>
class RefTable {
 public:
  size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  bool contains(const K& key) const { return rows_.count(key) != 0; }
  // The row, or nullptr (no message; `GetRef` of the row class logs).
  const R* Find(const K& key) const {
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
  }
  void Clear() {
    order_.clear();
    rows_.clear();
  }

 private:
  std::map<K, std::unique_ptr<R>> rows_;
  std::vector<const R*> order_;
};
