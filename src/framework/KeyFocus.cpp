/*
 * Lets the keyboard walk the buttons of the topmost window and press the focused one. A move
 * collects the drawn UI, reduces it to usable buttons in reading order and steps from the current
 * one with wrap-around; Give then marks the chosen button and hangs a ring on it. The button, its
 * window and the ring are shared weak references, set together when focus is given and dropped
 * together by Clear. Install must run once to add the system that discards a stale focus and then
 * reads the keys.
 */
#include "framework/KeyFocus.h"

#include <algorithm>
#include <set>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITree.h"
#include "framework/BackKey.h"

namespace KeyFocus {

namespace {

using engine::GameObject;
using engine::Rect;

engine::Weak<engine::Button> focused;
engine::Weak<GameObject> scope;  // the topmost window when the focus was given
engine::Weak<GameObject> ring;

// The ring: a dark band (the cards' header colour) with a yellow one (the buttons' yellow) outside
// it, so it reads on the white cards as well as on the dark top bar and the dimmed city.
constexpr engine::Color kRingDark{0.18f, 0.227f, 0.349f, 1};
constexpr engine::Color kRingLight{1.0f, 0.784f, 0.239f, 1};
constexpr float kRingGap = 6;  // canvas units between the button and the ring
constexpr float kRingDarkWidth = 6;
constexpr float kRingLightWidth = 6;

struct Placed {
  engine::Button* button;
  Rect rect;
};

// Reading order: rows from the top (a button whose top edge lies within half a button's height of
// the row's first one sits in that row), each row from the left.
void SortReading(std::vector<Placed>& v) {
  std::stable_sort(v.begin(), v.end(), [](const Placed& a, const Placed& b) { return a.rect.yMax() > b.rect.yMax(); });
  for (size_t start = 0; start < v.size();) {
    size_t end = start + 1;
    // The limit comes from the row's first button and does not drift as others join. With a top
    // edge at 500 and a height of 80 it is 460: a button at 470 joins the row, one at 460 starts
    // the next.
    const float limit = v[start].rect.yMax() - v[start].rect.height * 0.5f;
    while (end < v.size() && v[end].rect.yMax() > limit) ++end;
    std::stable_sort(v.begin() + static_cast<std::ptrdiff_t>(start), v.begin() + static_cast<std::ptrdiff_t>(end),
                     [](const Placed& a, const Placed& b) { return a.rect.x < b.rect.x; });
    start = end;
  }
}

// Finds buttons through their visible graphics, so a button with nothing drawn is left out.
// Without a top window the result is empty.
std::vector<Placed> Placements(const std::vector<engine::UIDrawItem>& items, const GameObject* top) {
  std::vector<Placed> out;
  if (!top) return out;
  std::set<engine::Button*> seen;
  const GameObject* ringGo = ring.Get();
  for (const auto& it : items) {
    const GameObject* go = it.graphic->gameObject();
    if (it.alpha <= 0 || it.graphic->color.a <= 0 || !BackKey::Below(go, top)) continue;
    // The ring hangs below the focused button, so its bands would otherwise count as that button's
    // graphics and keep it listed after its own had vanished.
    if (ringGo && BackKey::Below(go, ringGo)) continue;
    if (it.clipped && Rect::Intersect(it.rect, it.clip).width <= 0) continue;  // scrolled out of view
    engine::Button* b = nullptr;
    // Climbs from the graphic to the nearest button, so a label counts for the button around it.
    // `top` itself is still examined, but nothing above it.
    for (const GameObject* g = go; g && !b; g = g == top ? nullptr : g->parent()) b = g->GetComponent<engine::Button>();
    // A button with several graphics is entered once, at its first one.
    if (!b || !b->IsInteractable() || !seen.insert(b).second) continue;
    auto* rt = b->GetComponent<engine::RectTransform>();
    out.push_back({b, rt ? rt->WorldRect() : it.rect});
  }
  SortReading(out);
  return out;
}

// Builds a frame from four strips. The top and bottom ones include the corners, and the side ones
// fill only the height between them, so strips do not overlap. For gap 6 and width 6 the
// horizontal strips are 24 units wider than the parent and the vertical ones 12 units taller.
void AddBand(GameObject* parent, float gap, float width, engine::Color color) {
  struct Side {
    engine::Vec2 anchorMin, anchorMax, pivot, size, pos;
  };
  const float reach = 2 * (gap + width);
  const Side sides[] = {
      {{0, 1}, {1, 1}, {0.5f, 0}, {reach, width}, {0, gap}},
      {{0, 0}, {1, 0}, {0.5f, 1}, {reach, width}, {0, -gap}},
      {{0, 0}, {0, 1}, {1, 0.5f}, {width, 2 * gap}, {-gap, 0}},
      {{1, 0}, {1, 1}, {0, 0.5f}, {width, 2 * gap}, {gap, 0}},
  };
  for (const Side& s : sides) {
    GameObject* edge = GameObject::Create("Edge", parent);
    edge->layer = parent->layer;
    auto* rt = edge->AddComponent<engine::RectTransform>();
    rt->anchorMin = s.anchorMin;
    rt->anchorMax = s.anchorMax;
    rt->pivot = s.pivot;
    rt->sizeDelta = s.size;
    rt->SetAnchoredPosition(s.pos);
    auto* img = edge->AddComponent<engine::Image>();
    img->color = color;
    // Keeps the ring from catching pointer hits meant for what lies under it.
    img->raycastTarget = false;
  }
}

void MakeRing(engine::Button* b) {
  GameObject* holder = b->gameObject();
  GameObject* r = GameObject::Create("KeyFocusRing", holder);
  r->layer = holder->layer;
  engine::RectTransform::Ensure(r)->StretchToParent();
  AddBand(r, kRingGap, kRingDarkWidth, kRingDark);
  // Starts at 12 units, exactly where the dark band ends.
  AddBand(r, kRingGap + kRingDarkWidth, kRingLightWidth, kRingLight);
  ring.Reset(r);
}

void Give(engine::Button* b, const GameObject* top) {
  // Clearing first ensures that the previous button loses its mark and ring before another gets
  // them; a null button therefore just removes the focus.
  Clear();
  if (!b) return;
  focused.Reset(b);
  scope.Reset(const_cast<GameObject*>(top));
  b->SetFocused(true);
  MakeRing(b);
}

}  // namespace

std::vector<engine::Button*> Order() {
  const auto items = engine::CollectUI(engine::Engine::Get().scene());
  std::vector<engine::Button*> out;
  for (const Placed& p : Placements(items, BackKey::TopWindow(items))) out.push_back(p.button);
  return out;
}

engine::Button* Focused() { return focused.Get(); }

void Clear() {
  if (engine::Button* b = focused.Get()) b->SetFocused(false);
  if (GameObject* r = ring.Get()) GameObject::Destroy(r);
  focused.Reset();
  scope.Reset();
  ring.Reset();
}

engine::Button* Move(int step) {
  const auto items = engine::CollectUI(engine::Engine::Get().scene());
  const GameObject* top = BackKey::TopWindow(items);
  const auto order = Placements(items, top);
  if (order.empty()) {
    Clear();
    return nullptr;
  }
  const auto n = static_cast<long>(order.size());
  const auto at = std::find_if(order.begin(), order.end(), [](const Placed& p) { return p.button == Focused(); });
  // With no listed button in focus, a forward step starts at the first button and a backward one
  // at the last.
  long next = step > 0 ? 0 : n - 1;
  // The remainder keeps the sign in C++, hence the added n: with three buttons, one step back from
  // index 0 gives -1, then 2.
  if (at != order.end()) next = (((at - order.begin()) + step) % n + n) % n;
  engine::Button* b = order[static_cast<size_t>(next)].button;
  // When the step lands on the same button, as with a single one, its ring is kept and not
  // rebuilt.
  if (b != Focused()) Give(b, top);
  return b;
}

bool Press() {
  engine::Button* b = Focused();
  if (!b) return false;
  // Read before delivery, because the click may itself disable the button or close its window.
  const bool usable = b->IsInteractable();
  auto* es = engine::EventSystem::current();
  const bool delivered = es ? es->Submit(b->gameObject()) : b->Click();
  return usable && delivered;
}

void Install() {
  engine::Engine::Get().AddSystem(engine::FrameStage::PostUpdate, [] {
    if (Focused()) {
      const auto items = engine::CollectUI(engine::Engine::Get().scene());
      const GameObject* top = BackKey::TopWindow(items);
      const auto order = Placements(items, top);
      const bool shown = std::any_of(order.begin(), order.end(), [](const Placed& p) { return p.button == Focused(); });
      // Runs before the keys are read, so Enter cannot press a button that has been covered by
      // another window, disabled or hidden since it got the focus.
      if (top != scope.Get() || !shown) Clear();
    } else if (ring.Get()) {
      Clear();  // its button was destroyed
    }
    using engine::Input;
    const auto down = [](int key) { return Input::GetKeyDown(key) && !BackKey::FieldHasKey(key); };
    if (down(Input::kKeyTab))
      Move(1);
    else if (down(Input::kKeyShiftTab))
      Move(-1);
    // Comes after the move, so Tab and Enter in the same frame press the newly focused button.
    if (down(kEnter) || down(kSpace)) Press();
  });
}

}  // namespace KeyFocus
