/*
 * Hands out the installation's identifier, reading the stored one first and drawing a new one only
 * when that fails the shape check; without a random source nothing is stored, so the next call
 * tries again.
 */
#include "engine/Application.h"

#include <algorithm>
#include <random>

#include "engine/Log.h"
#include "engine/PrefRead.h"
#include "engine/PrefStore.h"
#include "engine/Prefs.h"

namespace engine {
namespace {

bool WellFormed(const std::string& id) {
  return id.size() == 32 &&
         std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

std::string Application::DeviceUniqueIdentifier() {
  if (std::string kept = ReadText(Prefs(), kDeviceIdKey, ""); WellFormed(kept)) return kept;
  std::string id;
  try {
    // Not the engine generator: drawing here must not shift a seeded run's random numbers.
    std::random_device rd;
    static constexpr char kHex[] = "0123456789abcdef";
    // The mask keeps four bits per digit, so a draw of 0x2f gives 15 and appends f.
    for (int i = 0; i < 32; ++i) id += kHex[rd() & 15u];
  } catch (const std::exception& e) {
    log::Error(std::string("device identifier: no random source: ") + e.what());
    return {};
  }
  Prefs().SetString(kDeviceIdKey, id);
  return id;
}

}  // namespace engine
