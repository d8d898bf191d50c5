/*
 * Checks how anchors, pivot, offset and size turn into canvas rectangles, and how the canvas
 * itself follows the window. A rectangle is worked out from its parent's, so each result depends
 * on the chain up to the canvas, and changing the screen size moves anchored children without
 * touching their fields. The remaining tests cover conversion between screen and local points,
 * draw order, and positions that come from templates or copies. Canvas and screen points start at
 * the bottom left, window points at the top left.
 */
#include "UIFixture.h"
#include "engine/Template.h"
#include "engine/ui/UITree.h"

using engine::GameObject;
using engine::Rect;
using engine::RectTransform;
using engine::Vec2;

namespace {

class LayoutTest : public uitest::UITest {};

// Size is the span between the anchors plus sizeDelta, and the pivot is placed at the anchor
// reference plus the anchored offset. "stretch with margins" is 1080 - 40 = 1040 wide around x
// 540, so it starts at 20. "top-left corner pivot" puts its top at 1920 - 30 = 1890 and so its
// bottom at 1790.
struct LayoutCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
  Rect expected;  // on the 1080 x 1920 canvas
};

// Children of the root canvas (0, 0, 1080, 1920).
const LayoutCase kCases[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
    {"centred moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {200, 100}, {450, 890, 200, 100}},
    {"top-left corner pivot", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {300, 100}, {20, 1790, 300, 100}},
    {"bottom-right", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 50}, {970, 10, 100, 50}},
    {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},
    {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100}, {20, 50, 1040, 1820}},
    {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}, {0, 1720, 1080, 200}},
    {"top bar offset", {0, 1}, {1, 1}, {0.5f, 1}, {0, -50}, {0, 200}, {0, 1670, 1080, 200}},
    {"left half", {0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {0, 0}, {0, 0, 540, 1920}},
};

// Place stores the offset in terms of the object's position, so anchoredPosition is read back to
// prove the conversion loses nothing in either direction.
TEST_F(LayoutTest, AnchorsPivotAndSizeGiveTheCanvasRect) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    auto* go = GameObject::Create(c.name, canvasGo);
    auto* rt = Place(go, c.anchored, c.sizeDelta, c.anchorMin, c.anchorMax, c.pivot);
    EXPECT_EQ(rt->WorldRect(), c.expected);
    Vec2 back = rt->anchoredPosition();
    EXPECT_FLOAT_EQ(back.x, c.anchored.x);
    EXPECT_FLOAT_EQ(back.y, c.anchored.y);
  }
}

TEST_F(LayoutTest, NestedRectsFollowTheirParentAndItsScale) {
  auto* panel = GameObject::Create("panel", canvasGo);
  Place(panel, {0, 0}, {400, 400});  // 340..740 x 760..1160
  auto* child = GameObject::Create("child", panel);
  auto* rt = Place(child, {0, 0}, {100, 100}, {0, 0}, {0, 0}, {0, 0});  // bottom-left corner of the panel
  EXPECT_EQ(rt->WorldRect(), (Rect{340, 760, 100, 100}));

  // The child's corner lies 200 left of and below that pivot. Doubled, the distance is 400, which
  // gives (140, 560), and the child's own size doubles as well.
  panel->transform().localScale = {2, 2, 1};  // around the panel's pivot (540, 960)
  EXPECT_EQ(rt->WorldRect(), (Rect{140, 560, 200, 200}));
  // localPosition moves the pivot in the parent's units.
  panel->transform().localScale = {1, 1, 1};
  // The panel moves 100 to the right and its child goes with it, from 340 to 440.
  panel->transform().localPosition = {100, 0, 0};
  EXPECT_EQ(rt->WorldRect(), (Rect{440, 760, 100, 100}));
}

// A plain object between rect nodes takes over its parent's whole rectangle, so anchors below it
// still have something to refer to.
TEST_F(LayoutTest, ObjectWithoutRectTransformCoversItsParent) {
  auto* panel = GameObject::Create("panel", canvasGo);
  Place(panel, {0, 0}, {400, 200});
  auto* plain = GameObject::Create("plain", panel);
  EXPECT_EQ(RectTransform::FrameOf(plain).World(), (Rect{340, 860, 400, 200}));
}

// The anchors span the full 1080, so a width of 1000 has to be stored as 1000 - 1080 = -80.
// Vertically they coincide, so the height goes in as it is, centred on 960.
TEST_F(LayoutTest, SetSizeKeepsTheAnchors) {
  auto* go = GameObject::Create("bar", canvasGo);
  auto* rt = Place(go, {0, 0}, {0, 100}, {0, 0.5f}, {1, 0.5f});
  rt->SetSize({1000, 80});
  EXPECT_FLOAT_EQ(rt->sizeDelta.x, -80);
  EXPECT_EQ(rt->WorldRect(), (Rect{40, 920, 1000, 80}));
}

// visualScale halves the rectangle around (540, 960) but is kept apart from localScale, so code
// that animates one doesn't overwrite the other.
TEST_F(LayoutTest, VisualScaleShrinksAroundThePivotWithoutTouchingLocalScale) {
  auto* go = GameObject::Create("btn", canvasGo);
  auto* rt = Place(go, {0, 0}, {200, 100});
  rt->visualScale = 0.5f;
  EXPECT_EQ(rt->WorldRect(), (Rect{490, 935, 100, 50}));
  EXPECT_EQ(go->transform().localScale, (engine::Vec3{1, 1, 1}));
}

TEST_F(LayoutTest, TemplateAnchoredPositionBecomesTheLocalPosition) {
  auto tpl = engine::Template::FromText(R"({
    "name": "Win", "components": [ { "type": "Canvas", "sortOrder": 2 } ],
    "children": [ { "name": "title", "components": [
        { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
          "anchoredPosition": [0, -40], "sizeDelta": [-100, 120] } ] } ] })");
  ASSERT_TRUE(tpl);
  GameObject* win = tpl->Instantiate();
  ASSERT_TRUE(win);
  EXPECT_EQ(win->GetComponent<engine::Canvas>()->sortOrder, 2);
  auto* rt = win->Find("title")->GetComponent<RectTransform>();
  // Width is 1080 - 100 = 980, centred, so x is 50. The top edge is 1920 - 40 = 1880, and 120
  // below it is 1760.
  EXPECT_EQ(rt->WorldRect(), (Rect{50, 1760, 980, 120}));
  // anchorRef is the top centre (540 - 540, 1920 - 960) relative to the canvas pivot.
  EXPECT_FLOAT_EQ(win->Find("title")->transform().localPosition.y, 960 - 40);
  // Moving by localPosition afterwards (as tweens do) moves the rect.
  win->Find("title")->transform().localPosition.y -= 100;
  // The offset is derived from localPosition when read, so -40 - 100 = -140 without any setter
  // being called.
  EXPECT_FLOAT_EQ(rt->anchoredPosition().y, -140);
}

// The scale is the smaller of width / 1080 and height / 1280, where 1280 is two thirds of 1920;
// the canvas size is the window divided by it. For 1280 x 720 these are 1.185 and 0.5625, so the
// height decides. For 540 x 1920 they are 0.5 and 1.5, so the width decides and the canvas grows
// to 3840 high.
struct WindowShapeCase {
  const char* name;
  int width, height;
  float scale;
  Vec2 canvasSize;
};

// The canvas covers the whole window; the reference width and two thirds of its height stay in view.
const WindowShapeCase kWindowShapes[] = {
    {"the reference", 1080, 1920, 1, {1080, 1920}},
    {"the desktop portrait window", 540, 960, 0.5f, {1080, 1920}},
    {"narrow and tall", 540, 1920, 0.5f, {1080, 3840}},
    {"landscape 720 p", 1280, 720, 0.5625f, {1280 / 0.5625f, 1280}},
    {"square", 1000, 1000, 1000.0f / 1280, {1280, 1280}},
    {"wide and low", 8000, 200, 200.0f / 1280, {8000 * 1280.0f / 200, 1280}},
    {"one pixel", 1, 1, 1.0f / 1280, {1280, 1280}},
};

// The conversion turns y over: window y runs down and canvas y runs up. Window point (width, 0) is
// therefore the canvas's top-right corner, and (0, height) is its origin.
TEST_F(LayoutTest, TheCanvasCoversAnyWindowAndPointsMapBack) {
  for (const auto& c : kWindowShapes) {
    SCOPED_TRACE(c.name);
    engine::Screen::Set(c.width, c.height);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale);
    EXPECT_NEAR(canvas->size().x, c.canvasSize.x, 0.01f);
    EXPECT_NEAR(canvas->size().y, c.canvasSize.y, 0.01f);
    // The window's corners are the canvas's corners: nothing is letterboxed.
    const Vec2 top = canvas->WindowToCanvas({static_cast<float>(c.width), 0});
    EXPECT_NEAR(top.x, c.canvasSize.x, 0.01f);
    EXPECT_NEAR(top.y, c.canvasSize.y, 0.01f);
    EXPECT_EQ(canvas->WindowToCanvas({0, static_cast<float>(c.height)}), (Vec2{0, 0}));
    const Vec2 p{300, 1000};
    const Vec2 back = canvas->WindowToCanvas(canvas->CanvasToWindow(p));
    EXPECT_NEAR(back.x, p.x, 0.01f);
    EXPECT_NEAR(back.y, p.y, 0.01f);
  }
}

TEST_F(LayoutTest, AnchoredRectsFollowTheWindowsEdgesThroughResizes) {
  auto* corner = GameObject::Create("corner", canvasGo);  // 20 in from the top-right corner
  auto* cornerRt = Place(corner, {-20, -20}, {100, 100}, {1, 1}, {1, 1}, {1, 1});
  auto* bar = GameObject::Create("bar", canvasGo);  // the bottom bar, full width
  auto* barRt = Place(bar, {0, 0}, {0, 300}, {0, 0}, {1, 0}, {0.5f, 0});
  auto* card = GameObject::Create("card", bar);  // the bar's right end
  auto* cardRt = Place(card, {-10, 0}, {200, 200}, {1, 0.5f}, {1, 0.5f}, {1, 0.5f});
  auto* centred = GameObject::Create("centred", canvasGo);
  auto* centredRt = Place(centred, {0, 0}, {400, 400});
  EXPECT_EQ(cornerRt->WorldRect(), (Rect{960, 1800, 100, 100}));

  // Through the storm of sizes the player drags the window through, and a window of one pixel.
  for (Vec2 s : {Vec2{1280, 720}, Vec2{1, 1}, Vec2{8000, 200}, Vec2{700, 1900}, Vec2{1920, 1080}}) {
    SCOPED_TRACE(testing::Message() << s.x << " x " << s.y);
    engine::Screen::Set(static_cast<int>(s.x), static_cast<int>(s.y));
    const Vec2 size = canvas->size();
    // An 8000 x 200 window makes a canvas 51200 units wide, where neighbouring floats are about
    // 0.004 apart, so exact comparison is out of the question.
    auto near = [](Rect a, Rect b) {
      EXPECT_NEAR(a.x, b.x, 0.05f);
      EXPECT_NEAR(a.y, b.y, 0.05f);
      EXPECT_NEAR(a.width, b.width, 0.05f);
      EXPECT_NEAR(a.height, b.height, 0.05f);
    };
    // The expected values come from the canvas size: the corner box starts 20 + 100 in from both
    // edges. The card starts 10 + 200 in from the bar's right end and is centred on the bar's
    // height, 150 - 100 = 50.
    near(cornerRt->WorldRect(), Rect{size.x - 120, size.y - 120, 100, 100});
    near(barRt->WorldRect(), Rect{0, 0, size.x, 300});
    near(cardRt->WorldRect(), Rect{size.x - 210, 50, 200, 200});
    near(centredRt->WorldRect(), Rect{size.x / 2 - 200, size.y / 2 - 200, 400, 400});
    // A resize must leave the authored offset alone; if it were rewritten each time, errors would
    // add up over the series of sizes.
    EXPECT_NEAR(cornerRt->anchoredPosition().x, -20, 0.05f);
  }
  // Back on the reference shape everything is where the template put it.
  engine::Screen::Set(1080, 1920);
  // Nothing may drift: after the whole series the rectangles match those of the reference size
  // again.
  EXPECT_EQ(cornerRt->WorldRect(), (Rect{960, 1800, 100, 100}));
  EXPECT_EQ(cardRt->WorldRect(), (Rect{870, 50, 200, 200}));
}

TEST_F(LayoutTest, ScreenToLocalUsesTheRectsPivot) {
  auto* go = GameObject::Create("tip", canvasGo);
  auto* rt = Place(go, {100, 0}, {200, 200});  // pivot at canvas (640, 960)
  Vec2 local;
  // The result is the distance from the pivot: 650 - 640 = 10 and 980 - 960 = 20.
  ASSERT_TRUE(rt->ScreenToLocal({650, 980}, local));  // screen points are bottom-left based
  EXPECT_EQ(local, (Vec2{10, 20}));

  // Without a canvas above it there is no screen mapping, so the call reports false.
  auto* loose = GameObject::Create("loose");
  EXPECT_FALSE(RectTransform::Ensure(loose)->ScreenToLocal({0, 0}, local));
}

// Low edges are inside and high edges outside, so a point on a shared border belongs to one
// rectangle. Rectangles that don't meet give width 0, not a negative one, and MinMax sorts its
// corners, whichever order they come in.
TEST_F(LayoutTest, RectHelpers) {
  Rect a{0, 0, 10, 10};
  EXPECT_TRUE(a.Contains({0, 0}));
  EXPECT_FALSE(a.Contains({10, 5}));  // the high edge belongs to the neighbour
  EXPECT_EQ(Rect::Intersect(a, {5, 5, 10, 10}), (Rect{5, 5, 5, 5}));
  EXPECT_EQ(Rect::Intersect(a, {20, 20, 1, 1}).width, 0);
  EXPECT_EQ(Rect::MinMax({5, 5}, {0, 1}), (Rect{0, 1, 5, 4}));
}

// The canvas with sortOrder 3 comes last in the list. Within one canvas the order is that of
// creation under the parent, which puts a before b.
TEST_F(LayoutTest, DrawListFollowsCanvasOrderThenHierarchy) {
  auto* top = GameObject::Create("TopLayer");
  top->AddComponent<engine::Canvas>()->sortOrder = 3;
  auto* a = Box("a", nullptr, {100, 100}, {10, 10});
  auto* b = Box("b", nullptr, {100, 100}, {10, 10});
  auto* t = Box("t", top, {100, 100}, {10, 10});
  auto items = engine::CollectUI(engine::Engine::Get().scene());
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].graphic, a);
  EXPECT_EQ(items[1].graphic, b);
  EXPECT_EQ(items[2].graphic, t);
  EXPECT_EQ(items[2].sortOrder, 3);
}

}  // namespace

namespace {

class TemplatePlacementTest : public uitest::UITest {
 protected:
  // The node gives its place through the general "position" field and has no "anchoredPosition".
  // Yields null if the template can't be read.
  GameObject* Build() {
    auto tpl = engine::Template::FromText(R"({ "name": "Root", "components": [ { "type": "Canvas" } ],
      "children": [ { "name": "corner", "position": [30, -40, 0], "components": [
          { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
            "sizeDelta": [100, 100] } ] } ] })");
    return tpl ? tpl->Instantiate() : nullptr;
  }
};

// The offset counts from the top-left anchor: the top is 1920 - 40 = 1880 and the bottom 1880 -
// 100 = 1780. Read as a plain local position, it would count from the canvas pivot instead.
TEST_F(TemplatePlacementTest, PositionOfARectNodeIsItsAnchoredPosition) {
  GameObject* root = Build();
  ASSERT_TRUE(root);
  auto* rt = root->Find("corner")->GetComponent<RectTransform>();
  EXPECT_EQ(rt->WorldRect(), (Rect{30, 1780, 100, 100}));
  EXPECT_EQ(rt->anchoredPosition(), (Vec2{30, -40}));
}

// The first copy must take the moved position, not the one in the template. The second comes from
// a fresh corner whose rectangle the test has neither read nor set, so the template's position has
// to survive copying in that state too.
TEST_F(TemplatePlacementTest, CopiesKeepWhereTheOriginalWas) {
  GameObject* root = Build();
  GameObject* corner = root->Find("corner");
  corner->GetComponent<RectTransform>()->SetAnchoredPosition({200, -300});
  GameObject* copy = GameObject::Instantiate(corner, root);
  EXPECT_EQ(copy->GetComponent<RectTransform>()->WorldRect(), corner->GetComponent<RectTransform>()->WorldRect());
  GameObject* untouched = GameObject::Instantiate(Build()->Find("corner"), root);
  EXPECT_EQ(untouched->GetComponent<RectTransform>()->anchoredPosition(), (Vec2{30, -40}));
}

}  // namespace
