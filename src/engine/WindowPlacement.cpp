/*
 * Computes window rectangles from text, from a display's measurements or from stored integers.
 * Remember writes the same four keys that Remembered reads back, and both turn away sizes under
 * the same lower limit. Remembered also needs the current displays, since they decide whether the
 * stored place still counts and how large the window may be.
 */
#include "engine/WindowPlacement.h"

#include <algorithm>
#include <charconv>

#include "engine/Log.h"
#include "engine/Prefs.h"

namespace engine::window_placement {

namespace {

// The number must fill the whole text: 720p fails because parsing stops at the p, and empty or
// overflowing text comes back as an error code.
std::optional<int> ParseSide(std::string_view s) {
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < 1 || v > kMaxSide) return std::nullopt;
  return v;
}

// The window's top edge, where it is dragged from, shows on the display.
bool Overlaps(const WindowRect& w, const WindowRect& d) {
  constexpr int kGrip = 48;
  // Negative when a gap lies between the two. A 300-wide window at x = -260 leaves 40 on a display
  // starting at 0, short of the 48 needed.
  const int across = std::min(w.x + w.width, d.x + d.width) - std::max(w.x, d.x);
  return across >= std::min(kGrip, w.width) && w.y >= d.y && w.y + kGrip <= d.y + d.height;
}

}  // namespace

std::optional<WindowRect> ParseSize(const std::string& text) {
  const auto x = text.find_first_of("xX");
  if (x == std::string::npos) return std::nullopt;
  auto w = ParseSide(std::string_view(text).substr(0, x));
  auto h = ParseSide(std::string_view(text).substr(x + 1));
  if (!w || !h) return std::nullopt;
  return WindowRect{0, 0, *w, *h, false};
}

WindowRect DefaultFor(const WindowRect& d) {
  if (d.width < kMinSide || d.height < kMinSide) return {0, 0, kDefaultWidth, kDefaultHeight, false};
  // In whole numbers, a 1920x1080 display gives h = 972 and w = 546. A 400x1000 one gives 900 and
  // 506, over the 360 allowed, so the width leads instead: 360x640.
  int h = d.height * 9 / 10;
  int w = h * 9 / 16;
  if (w > d.width * 9 / 10) {
    w = d.width * 9 / 10;
    h = w * 16 / 9;
  }
  return {d.x + (d.width - w) / 2, d.y + (d.height - h) / 2, std::max(w, kMinSide), std::max(h, kMinSide), true};
}

std::optional<WindowRect> Remembered(const std::vector<WindowRect>& displays) {
  auto& p = Prefs();
  auto w = p.GetInt(kKeyWidth), h = p.GetInt(kKeyHeight), x = p.GetInt(kKeyX), y = p.GetInt(kKeyY);
  if (!w || !h) return std::nullopt;
  if (*w < kMinSide || *h < kMinSide || *w > kMaxSide || *h > kMaxSide) {
    log::Warn("the remembered window size " + std::to_string(*w) + "x" + std::to_string(*h) +
              " is out of range: the window opens at its default size");
    return std::nullopt;
  }
  WindowRect r{x.value_or(0), y.value_or(0), *w, *h, x.has_value() && y.has_value()};
  const WindowRect* on = nullptr;
  if (r.placed)
    for (const auto& d : displays)
      if (Overlaps(r, d)) {
        on = &d;
        break;
      }
  if (r.placed && !on) {
    log::Info("the window's remembered place is on no display now: it opens centred");
    r.placed = false;
  }
  // An empty list gives a zero rectangle, which fails the test below and so leaves the remembered
  // size alone.
  const WindowRect& d = on ? *on : (displays.empty() ? WindowRect{} : displays.front());
  if (d.width >= kMinSide && d.height >= kMinSide) {
    r.width = std::min(r.width, d.width);
    r.height = std::min(r.height, d.height);
  }
  return r;
}

void Remember(const WindowRect& window) {
  if (window.width < kMinSide || window.height < kMinSide) return;  // a passing squeeze is not kept
  auto& p = Prefs();
  auto put = [&](const char* key, int v) {
    if (p.GetInt(key) != v) p.SetInt(key, v);
  };
  put(kKeyWidth, window.width);
  put(kKeyHeight, window.height);
  // Without a place, the x and y stored earlier stay as they are.
  if (window.placed) {
    put(kKeyX, window.x);
    put(kKeyY, window.y);
  }
}

}  // namespace engine::window_placement
