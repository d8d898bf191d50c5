#pragma once
// The size of the game's window in pixels, as the platform last reported it.
//
// Two conventions meet here: the platform reports window pixels with the origin at the top left
// (y down); screen points handed to game code (PointerEventData::position, ScreenToLocal) have the
// origin at the bottom left (y up), which is what the game's screen formulas expect.
#include "engine/Math.h"

namespace engine {

struct Screen {
  static inline int width = 1080;
  static inline int height = 1920;
  static void Set(int w, int h) {
    width = w > 0 ? w : 1;
    height = h > 0 ? h : 1;
  }
  // Window pixel (top-left origin) -> screen point (bottom-left origin), and back.
  static Vec2 FromWindow(Vec2 px) { return {px.x, static_cast<float>(height) - px.y}; }
  static Vec2 ToWindow(Vec2 pt) { return {pt.x, static_cast<float>(height) - pt.y}; }
};

}  // namespace engine
