/*
 * Checks which object a pointer position reaches when graphics overlap, and what happens to a
 * press from there. Each test builds boxes at canvas points through the fixture, then asks the
 * event system for the topmost hit or taps and counts the clicks. The order under test comes from
 * sibling order, parent and child, and canvas sorting; masks, disabled objects and canvas groups
 * take targets out of it. Finding the hit and handling the press are separate steps, so the object
 * hit need not be the one that reacts.
 */
#include "UIFixture.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

using engine::GameObject;
using engine::Vec2;

namespace {

class RoutingTest : public uitest::UITest {};

TEST_F(RoutingTest, LaterSiblingIsOnTop) {
  // a spans x 400..600 and b spans 450..650, so x 480 lies in both and 410 in a alone.
  auto* a = Box("a", nullptr, {500, 500}, {200, 200});
  auto* b = Box("b", nullptr, {550, 500}, {200, 200});
  EXPECT_EQ(At({480, 500}), b->gameObject());  // both cover it; b comes later
  EXPECT_EQ(At({410, 500}), a->gameObject());  // only a
  EXPECT_EQ(At({700, 700}), nullptr);
  // Hit order follows the current sibling order, not the order of creation, so the same point now
  // gives a.
  b->gameObject()->transform().SetAsFirstSibling();
  EXPECT_EQ(At({480, 500}), a->gameObject());
}

TEST_F(RoutingTest, ChildIsAboveItsParent) {
  auto* panel = Box("panel", nullptr, {540, 960}, {600, 600});
  auto* child = Box("child", panel->gameObject(), {540, 960}, {100, 100});
  EXPECT_EQ(At({540, 960}), child->gameObject());
  // x 300 is inside the panel's 240..840 but left of the child's 490..590.
  EXPECT_EQ(At({300, 960}), panel->gameObject());
}

TEST_F(RoutingTest, HigherSortOrderCanvasWinsOverHierarchy) {
  auto* modal = GameObject::Create("Modal");
  modal->AddComponent<engine::Canvas>()->sortOrder = 1;
  auto* inModal = Box("inModal", modal, {540, 960}, {100, 100});
  // Created after the modal layer but on the lower canvas.
  auto* normal = Box("normal", nullptr, {540, 960}, {100, 100});
  EXPECT_EQ(At({540, 960}), inModal->gameObject());
  // Below the sort order of the fixture's canvas, so the modal box drops under the normal one
  // although nothing moved in the hierarchy.
  modal->GetComponent<engine::Canvas>()->sortOrder = -1;
  EXPECT_EQ(At({540, 960}), normal->gameObject());
}

TEST_F(RoutingTest, NestedCanvasSortsOnItsOwnOnlyWhenItOverrides) {
  auto* a = GameObject::Create("a", canvasGo);
  auto* nested = a->AddComponent<engine::Canvas>();
  auto* under = Box("under", a, {540, 960}, {100, 100});
  auto* later = Box("later", nullptr, {540, 960}, {100, 100});
  // Without overrideSorting the nested canvas keeps its place in the hierarchy, and later comes
  // after a.
  EXPECT_EQ(At({540, 960}), later->gameObject());
  nested->overrideSorting = true;
  nested->sortOrder = 5;
  EXPECT_EQ(At({540, 960}), under->gameObject());
}

// What makes a graphic invisible to the pointer while a box below stays hittable.
struct IgnoreCase {
  const char* name;
  // Gets the top image and may reach up from it: its parent is the holder and its grandparent the
  // overlay canvas. The lambdas below depend on that nesting in the test's loop.
  void (*apply)(engine::Image* top);
};

const IgnoreCase kIgnored[] = {
    {"inactive object", [](engine::Image* t) { t->gameObject()->SetActive(false); }},
    {"inactive parent", [](engine::Image* t) { t->gameObject()->parent()->SetActive(false); }},
    {"graphic disabled", [](engine::Image* t) { t->SetEnabled(false); }},
    {"not a raycast target", [](engine::Image* t) { t->raycastTarget = false; }},
    {"canvas group does not block",
     [](engine::Image* t) { t->gameObject()->parent()->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false; }},
    {"canvas disabled",
     [](engine::Image* t) { t->gameObject()->parent()->parent()->GetComponent<engine::Canvas>()->SetEnabled(false); }},
    {"pending destroy", [](engine::Image* t) { GameObject::Destroy(t->gameObject()->parent()); }},
};

TEST_F(RoutingTest, IgnoredTargetsLetThePointerThrough) {
  for (const auto& c : kIgnored) {
    SCOPED_TRACE(c.name);
    // Each case leaves objects switched off or marked for destruction, so the next starts from a
    // fresh engine. The scene is then built on its own Base canvas, not on canvasGo, which was
    // made before this reset.
    engine::Engine::Get().Reset();
    auto* base = GameObject::Create("Base");
    base->AddComponent<engine::Canvas>();
    auto* below = Box("below", base, {540, 960}, {300, 300});
    auto* overlayCanvas = GameObject::Create("Overlay");
    overlayCanvas->AddComponent<engine::Canvas>()->sortOrder = 1;
    auto* holder = GameObject::Create("holder", overlayCanvas);
    auto* top = Box("top", holder, {540, 960}, {300, 300});
    // Proves that top takes the hit beforehand, so the change seen after apply is due to the case
    // alone.
    ASSERT_EQ(At({540, 960}), top->gameObject());
    c.apply(top);
    // No frame runs in between, so an object marked for destruction has to stop taking hits at
    // once.
    EXPECT_EQ(At({540, 960}), below->gameObject());
  }
}

TEST_F(RoutingTest, InvisibleGraphicStillCatchesThePointer) {
  auto* below = ButtonBox("below", nullptr, {540, 960}, {300, 300});
  auto* shield = Box("shield", nullptr, {540, 960}, {1080, 1920});
  // Zero alpha hides the image but does not take it out of hit testing, unlike clearing
  // raycastTarget in the table above.
  shield->color.a = 0;
  int clicks = 0;
  below->onClick.AddListener([&] { ++clicks; });
  Tap({540, 960});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(At({540, 960}), shield->gameObject());
}

TEST_F(RoutingTest, PressBubblesFromALabelToItsButton) {
  auto* btn = ButtonBox("btn", nullptr, {540, 960}, {300, 100});
  auto* label = GameObject::Create("label", btn->gameObject());
  label->AddComponent<engine::Text>()->text = "OK";
  int clicks = 0;
  btn->onClick.AddListener([&] { ++clicks; });
  // The hit is the label itself. The tap still counts as a click because the press climbs from the
  // label to the button that is its parent.
  EXPECT_EQ(At({540, 960}), label);
  Tap({540, 960});
  EXPECT_EQ(clicks, 1);
}

TEST_F(RoutingTest, NonInteractableButtonStillBlocksWhatIsBelow) {
  auto* below = ButtonBox("below", nullptr, {540, 960}, {300, 300});
  auto* above = ButtonBox("above", nullptr, {540, 960}, {300, 300});
  int belowClicks = 0, aboveClicks = 0;
  below->onClick.AddListener([&] { ++belowClicks; });
  above->onClick.AddListener([&] { ++aboveClicks; });
  // The disabled button still takes the press and drops it, so the one underneath hears nothing.
  above->SetInteractable(false);
  Tap({540, 960});
  EXPECT_EQ(aboveClicks, 0);
  EXPECT_EQ(belowClicks, 0);
}

TEST_F(RoutingTest, MaskClipsHitsOutsideItsRect) {
  auto* view = Box("view", nullptr, {540, 960}, {200, 200});  // 440..640
  view->gameObject()->AddComponent<engine::RectMask2D>();
  auto* wide = Box("wide", view->gameObject(), {540, 960}, {600, 600});
  EXPECT_EQ(At({600, 960}), wide->gameObject());
  EXPECT_EQ(At({700, 960}), nullptr);  // inside wide, outside the mask
}

TEST_F(RoutingTest, RaycastAllListsTopmostFirst) {
  auto* a = Box("a", nullptr, {540, 960}, {100, 100});
  auto* b = Box("b", a->gameObject(), {540, 960}, {100, 100});
  auto hits = ES().RaycastAll(540, 960);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0], b->gameObject());
  EXPECT_EQ(hits[1], a->gameObject());
}

TEST_F(RoutingTest, OnALandscapeWindowTheWholeWindowTakesPresses) {
  auto* city = Box("city", nullptr, {540, 960}, {100, 100});  // the whole canvas, whatever its size
  // Anchors at opposite corners with a zero size delta make the box exactly as large as its
  // parent, so it follows the canvas when the window changes.
  Place(city->gameObject(), {0, 0}, {0, 0}, {0, 0}, {1, 1});
  auto* corner = Box("corner", nullptr, {0, 0}, {100, 100});  // the canvas's top-right corner
  // With the anchors and the pivot all at the top right, the box reaches left and down from that
  // corner.
  Place(corner->gameObject(), {0, 0}, {100, 100}, {1, 1}, {1, 1}, {1, 1});
  engine::Screen::Set(1280, 720);
  // Far left of the window, where a portrait column would have left a bar.
  EXPECT_EQ(ES().ObjectAt(20, 360), city->gameObject());
  // The corner box covers about x 1224..1280 and y 0..56 in window pixels, so (1270, 10) is inside
  // it and (1200, 10) is not.
  EXPECT_EQ(ES().ObjectAt(1270, 10), corner->gameObject());
  EXPECT_EQ(ES().ObjectAt(1200, 10), city->gameObject());  // 100 canvas units are 56 pixels here
}

}  // namespace
