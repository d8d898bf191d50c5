#include "engine/Input.h"

#include <cstdint>
#include <map>

#include "engine/Platform.h"
#include "engine/Time.h"

namespace engine {
namespace {
// Key -> the frame number it counts for.
std::map<int, uint64_t>& Pressed() {
  static std::map<int, uint64_t> pressed;
  return pressed;
}
}  // namespace

void Input::Attach() {
  if (!PlatformWindow::onKey) PlatformWindow::onKey = [](int key) { Input::KeyDown(key); };
}

void Input::KeyDown(int key) {
  Pressed()[key] = Time::frameCount + 1;
}

bool Input::GetKeyDown(int key) {
  auto it = Pressed().find(key);
  return it != Pressed().end() && it->second == Time::frameCount;
}

bool Input::anyKeyDown() {
  for (const auto& [key, frame] : Pressed())
    if (frame == Time::frameCount) return true;
  return false;
}

void Input::Reset() { Pressed().clear(); }

}  // namespace engine
