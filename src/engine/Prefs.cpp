/*
 * A function-local static owns the store, built on first use; a reset destroys it, invalidating
 * references from Prefs().
 */
#include "engine/Prefs.h"

#include <memory>

namespace engine {
namespace {
std::unique_ptr<PrefStore>& Slot() {
  static std::unique_ptr<PrefStore> store = std::make_unique<PrefStore>();
  return store;
}
}  // namespace

PrefStore& Prefs() { return *Slot(); }

void ResetPrefs() { Slot() = std::make_unique<PrefStore>(); }
}  // namespace engine
