#pragma once
// A level saved under a key and the cost worked out for it, kept between reads: the levels and
// costs are read at every change of the gold. The stored value's place is looked up again when the
// store's keys change or the city id does; a value out of range or of another type goes through
// the checked read, which tells and repairs as before.
#include <cstdint>
#include <string>
#include <variant>

#include "engine/PrefRead.h"
#include "engine/PrefStore.h"
#include "engine/Prefs.h"
#include "framework/BigNumber.h"

class KeptLevel {
 public:
  // The level in [1, max] (1 when nothing is saved); `makeKey()` gives the key for `sceneID`.
  template <class MakeKey>
  int Read(int sceneID, int max, MakeKey&& makeKey) {
    engine::PrefStore& store = engine::Prefs();
    if (keys_ != store.KeysVersion() || sceneID_ != sceneID) {
      if (key_.empty() || keyScene_ != sceneID) {
        key_ = makeKey();
        keyScene_ = sceneID;
      }
      value_ = store.Find(key_);
      keys_ = store.KeysVersion();
      sceneID_ = sceneID;
    }
    if (!value_) return 1;  // no key: the default, without a word, as the checked read gives it
    if (const int32_t* v = std::get_if<int32_t>(value_); v && *v >= 1 && *v <= max) return *v;
    return engine::ReadIntIn(store, key_, 1, max, 1);  // refused or clamped: told and repaired
  }

  // The cost at `level` for `sceneID`, worked out by `workOut()` when either differs from the last.
  // A copy: comparisons normalise their operands, the kept cost stays as made.
  template <class WorkOut>
  BigNumber Cost(int level, int sceneID, WorkOut&& workOut) {
    if (!costMade_ || costLevel_ != level || costScene_ != sceneID) {
      cost_ = workOut();
      costMade_ = true;
      costLevel_ = level;
      costScene_ = sceneID;
    }
    return cost_;
  }

 private:
  std::string key_;  // the level's key, made for `keyScene_`
  int keyScene_ = 0;
  uint64_t keys_ = 0;  // the store's keys version `value_` was found at; 0: not looked up
  int sceneID_ = 0;
  const engine::PrefValue* value_ = nullptr;  // the stored level, or nothing
  bool costMade_ = false;
  int costLevel_ = 0;
  int costScene_ = 0;
  BigNumber cost_;
};
