/*
 * Stamps each key or pointer event with the number of the next frame, Time::frameCount + 1, and
 * answers queries by comparing that stamp with the current count. Nothing has to be cleared
 * between frames. An event during frame 41 is stamped 42, matches while the count is 42 and then
 * goes stale.
 */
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
// The frame a pointer press / release counts for (0: none yet).
uint64_t pointerDownFrame = 0;
uint64_t pointerUpFrame = 0;
}  // namespace

void Input::Attach() {
  if (!PlatformWindow::onKey) PlatformWindow::onKey = [](int key) { Input::KeyDown(key); };
}

void Input::KeyDown(int key) { Pressed()[key] = Time::frameCount + 1; }

bool Input::GetKeyDown(int key) {
  auto it = Pressed().find(key);
  return it != Pressed().end() && it->second == Time::frameCount;
}

bool Input::anyKeyDown() {
  for (const auto& [key, frame] : Pressed())
    if (frame == Time::frameCount) return true;
  return false;
}

void Input::PointerDown() { pointerDownFrame = Time::frameCount + 1; }
void Input::PointerUp() { pointerUpFrame = Time::frameCount + 1; }
// Without the zero test, an unset stamp would match on frame 0.
bool Input::GetPointerDown() { return pointerDownFrame != 0 && pointerDownFrame == Time::frameCount; }
bool Input::GetPointerUp() { return pointerUpFrame != 0 && pointerUpFrame == Time::frameCount; }

void Input::Reset() {
  Pressed().clear();
  pointerDownFrame = pointerUpFrame = 0;
}

}  // namespace engine
