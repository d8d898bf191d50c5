#pragma once
// The process's preference store (opened on a file by the program; in memory until then).
#include "engine/PrefStore.h"

namespace engine {
PrefStore& Prefs();
// Replaces the store with a fresh in-memory one (the old one flushes first). Tests start here.
void ResetPrefs();
}  // namespace engine
