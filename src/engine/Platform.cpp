/*
 * Opens an SDL2 window with a software renderer and turns SDL's event queue into calls on the
 * shared static handlers, skipping a handler that is not set. Open records the window's size and
 * position, and PumpEvents keeps them current from window events. The size is also passed to
 * Screen and scales touch positions, so all three must change together. Changes between background
 * and foreground go to the Engine as app events, while a close request only shows in PumpEvents'
 * return value.
 */
#include "engine/Platform.h"

#include <SDL2/SDL.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ui/Screen.h"

namespace engine {

namespace {

// The game's code for a pressed key: Android's Back is Escape, the keypad's Enter is Enter, and
// Shift+Tab has a code of its own.
int GameKey(const SDL_Keysym& k) {
  switch (k.sym) {
    case SDLK_AC_BACK: return SDLK_ESCAPE;
    case SDLK_KP_ENTER: return SDLK_RETURN;
    case SDLK_TAB: return (k.mod & KMOD_SHIFT) != 0 ? Input::kKeyShiftTab : Input::kKeyTab;
    // Other keys keep their SDL keycode, so onKey handlers compare against SDLK_ values.
    default: return k.sym;
  }
}

}  // namespace

PlatformWindow::PlatformWindow() = default;

PlatformWindow::~PlatformWindow() {
  // Teardown runs in the reverse order of Open: renderer, window, then video system. An object
  // that was never opened skips all three.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (window_ || renderer_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool PlatformWindow::Open(const std::string& title, int width, int height, bool offscreen) {
  // SDL picks its video driver during initialisation, so the hint has to be set before it.
  if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log::Error(std::string("cannot start the video system: ") + SDL_GetError());
    return false;
  }
  WindowRect place{0, 0, width, height, false};
  // One missing dimension drops both: 800 x 0 takes the whole chosen rectangle. The choice asks
  // SDL for its displays, so it must follow the initialisation above.
  if (width <= 0 || height <= 0) place = ChoosePlacement();
  Uint32 flags = SDL_WINDOW_RESIZABLE | (offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  const int x = place.placed ? place.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  const int y = place.placed ? place.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  window_ = SDL_CreateWindow(title.c_str(), x, y, place.width, place.height, flags);
  if (!window_) {
    log::Error(std::string("cannot open a window: ") + SDL_GetError());
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    log::Error(std::string("cannot create a renderer: ") + SDL_GetError());
    return false;
  }
  // The desktop may grant another size or place than was asked for, so the real values are read
  // back before Screen gets them.
  SDL_GetWindowSize(window_, &width_, &height_);
  SDL_GetWindowPosition(window_, &x_, &y_);
  placed_ = !offscreen;
  Screen::Set(width_, height_);
  return true;
}

WindowRect PlatformWindow::ChoosePlacement() {
  std::vector<WindowRect> displays;
  // A display whose bounds cannot be read is left out. If SDL reports an error instead of a count,
  // the loop does not run and the default is worked out from an empty rectangle.
  for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(i, &r) == 0) displays.push_back({r.x, r.y, r.w, r.h, true});
  }
  if (auto kept = window_placement::Remembered(displays)) return *kept;
  return window_placement::DefaultFor(displays.empty() ? WindowRect{} : displays.front());
}

bool PlatformWindow::PumpEvents() {
  SDL_Event e;
  bool open = true;
  auto& eng = Engine::Get();
  // Raises an event only when the state changes, so MINIMIZED followed by HIDDEN gives a single
  // Background.
  auto toBackground = [&](bool bg) {
    if (bg == background_) return;
    background_ = bg;
    eng.RaiseAppEvent(bg ? AppEvent::Background : AppEvent::Return);
  };
  // The queue is drained even after a close request, so events queued behind it still reach their
  // handlers.
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: open = false; break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN: toBackground(true); break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SHOWN: toBackground(false); break;
          // SDL sends this for resizes by the user and by program calls alike, whereas its RESIZED
          // event covers only outside changes.
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            width_ = e.window.data1;
            height_ = e.window.data2;
            Screen::Set(width_, height_);
            break;
          case SDL_WINDOWEVENT_MOVED:
            x_ = e.window.data1;
            y_ = e.window.data2;
            break;
          case SDL_WINDOWEVENT_CLOSE: open = false; break;
          default: break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        // SDL can also report a touch as a mouse event under this id. The finger cases below
        // handle touches, so without the test one tap would arrive twice.
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
          // Kept up to date even without a handler, because later motion is told apart as drag or
          // hover by it.
          pointerDown_ = true;
          if (onPointer) onPointer(2, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
          pointerDown_ = false;
          if (onPointer) onPointer(3, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && onPointer)
          onPointer(pointerDown_ ? 5 : 6, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION:
        if (onPointer) {
          int kind = e.type == SDL_FINGERDOWN ? 2 : (e.type == SDL_FINGERUP ? 3 : 5);
          // SDL gives finger positions as fractions of the window: 0.5 across a width of 800
          // becomes pixel 400.
          onPointer(kind, e.tfinger.x * static_cast<float>(width_), e.tfinger.y * static_cast<float>(height_));
        }
        break;
      case SDL_KEYDOWN:
        // Ctrl+Q quits as the window's close button does.
        if (e.key.keysym.sym == SDLK_q && (e.key.keysym.mod & KMOD_CTRL) != 0) {
          open = false;
          break;
        }
        if (onKey) onKey(GameKey(e.key.keysym));
        break;
      case SDL_MOUSEWHEEL:
        if (onWheel) {
          int mx = 0, my = 0;
          SDL_GetMouseState(&mx, &my);
          // With flipped (natural) scrolling SDL reports reversed amounts; the sign undoes that,
          // so a preciseY of -1 is passed on as 1.
          const float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
          onWheel(static_cast<float>(mx), static_cast<float>(my), sign * e.wheel.preciseX, sign * e.wheel.preciseY);
        }
        break;
      case SDL_TEXTINPUT:
        // The text lies inside the event, which the next poll overwrites, so a handler that needs
        // it later must copy it.
        if (onText) onText(e.text.text);
        break;
      default: break;
    }
  }
  return open;
}

void PlatformWindow::Present() {
  if (renderer_) SDL_RenderPresent(renderer_);
}

}  // namespace engine
