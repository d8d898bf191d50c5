#pragma once
// The desktop platform back-end: an SDL2 window and its event pump. A window minimised or hidden
// raises Background, restored or shown again raises Return, closing raises Quit. Focus moving to
// another window is no background: the game goes on in sight.
#include <functional>
#include <memory>
#include <string>

#include "engine/WindowPlacement.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class PlatformWindow {
 public:
  PlatformWindow();
  ~PlatformWindow();
  PlatformWindow(const PlatformWindow&) = delete;
  PlatformWindow& operator=(const PlatformWindow&) = delete;

  // Opens a window (or, with `offscreen`, an invisible surface for screenshots). A window without a
  // size (0 x 0) opens where WindowPlacement puts it: as the player left it, or portrait and large.
  bool Open(const std::string& title, int width, int height, bool offscreen);
  // Handles pending events; returns false once the window was closed.
  bool PumpEvents();
  void Present();
  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The window's size and place on the desktop, as the platform last reported them.
  WindowRect placement() const { return {x_, y_, width_, height_, placed_}; }

  // Pointer events in window pixels: kind 2 down, 3 up, 5 drag, 6 hover (the UI layer routes them).
  static inline std::function<void(int kind, float x, float y)> onPointer;
  static inline std::function<void(int key)> onKey;
  // Mouse wheel at a window pixel (dy > 0 away from the user), and typed text (UTF-8).
  static inline std::function<void(float x, float y, float dx, float dy)> onWheel;
  static inline std::function<void(const char* utf8)> onText;

 private:
  static WindowRect ChoosePlacement();
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  int width_ = 0, height_ = 0;
  int x_ = 0, y_ = 0;
  bool placed_ = false;
  bool background_ = false;
  bool pointerDown_ = false;
};

}  // namespace engine
