#pragma once
// Windows laid out for the tall portrait reference (a card up to 1920 units high) would be cut off
// where the canvas is shorter (a landscape window shows only 1280 units of height). A window whose
// content reaches past its canvas is drawn smaller, round its own centre, until it fits the canvas
// less kMargin on every side; one that fits already is left exactly as it is (so the reference
// portrait screen does not change). The scale sits on top of the window's own scale (its opening
// animation still runs from 0 to 1), is worked out again every frame (a resize while open fits
// again) and leaves the parts that cover the whole window (a backdrop, the close-on-empty catcher)
// covering it.
//
// The content is every graphic of the window as laid out (the scales of its parts, which their
// animations change, left out), shown or hidden for now (a close button held back for a few seconds
// must not make the card jump when it appears), except
// what covers the whole window (and what lies inside it) and what a clipping rectangle hides; a
// part that spans the whole width (a title bar across the top) counts with its height only, one
// spanning the whole height with its width only.
namespace engine {
class GameObject;
struct Rect;
}  // namespace engine

namespace WindowFit {
inline constexpr float kMargin = 24;  // canvas units
// The content's rectangle on the canvas at the window's own scale; false when nothing shows.
bool Content(const engine::GameObject* window, engine::Rect& out);
// The scale that fits the content into the canvas (1 when it fits already).
float ScaleFor(const engine::GameObject* window);
// Applies ScaleFor to the window.
void Fit(engine::GameObject* window);
// Fits every shown window of both window managers, every frame from now until the engine is reset.
void Install();
}  // namespace WindowFit
