#pragma once
// Where the desktop window opens: the size asked for on the command line, else the size and place
// the player left it at (kept in the preference store), else a portrait window as tall as the
// display comfortably allows. Everything read back from the store is checked against the displays
// there are now, so a window last seen on a second display that is gone opens on the first one.
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct WindowRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool placed = false;  // x and y mean something; otherwise the window is centred
  bool operator==(const WindowRect&) const = default;
};

namespace window_placement {

inline constexpr int kMinSide = 64;                              // a smaller remembered window is a mistake
inline constexpr int kMaxSide = 16384;                           // and so is a bigger asked-for one
inline constexpr int kDefaultWidth = 540, kDefaultHeight = 960;  // without any display to measure
inline constexpr const char* kKeyWidth = "window_width";
inline constexpr const char* kKeyHeight = "window_height";
inline constexpr const char* kKeyX = "window_x";
inline constexpr const char* kKeyY = "window_y";

// "WxH" (for example "1280x720") -> width and height; nothing when it is not a size.
std::optional<WindowRect> ParseSize(const std::string& text);
// A 9:16 window, 90 % of the usable height of the display (and never wider than it).
WindowRect DefaultFor(const WindowRect& usableDisplay);
// The remembered window, when the store holds a sane one that still shows on one of `displays`;
// a size too big for its display shrinks to fit.
std::optional<WindowRect> Remembered(const std::vector<WindowRect>& displays);
// Keeps the window's size and place for the next run (only what changed is written).
void Remember(const WindowRect& window);

}  // namespace window_placement
}  // namespace engine
