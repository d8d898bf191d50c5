#include "UIFixture.h"
#include "engine/Template.h"
#include "engine/ui/UITree.h"

using engine::GameObject;
using engine::Rect;
using engine::RectTransform;
using engine::Vec2;

namespace {

class LayoutTest : public uitest::UITest {};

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

  panel->transform().localScale = {2, 2, 1};  // around the panel's pivot (540, 960)
  EXPECT_EQ(rt->WorldRect(), (Rect{140, 560, 200, 200}));
  // localPosition moves the pivot in the parent's units.
  panel->transform().localScale = {1, 1, 1};
  panel->transform().localPosition = {100, 0, 0};
  EXPECT_EQ(rt->WorldRect(), (Rect{440, 760, 100, 100}));
}

TEST_F(LayoutTest, ObjectWithoutRectTransformCoversItsParent) {
  auto* panel = GameObject::Create("panel", canvasGo);
  Place(panel, {0, 0}, {400, 200});
  auto* plain = GameObject::Create("plain", panel);
  EXPECT_EQ(RectTransform::FrameOf(plain).World(), (Rect{340, 860, 400, 200}));
}

TEST_F(LayoutTest, SetSizeKeepsTheAnchors) {
  auto* go = GameObject::Create("bar", canvasGo);
  auto* rt = Place(go, {0, 0}, {0, 100}, {0, 0.5f}, {1, 0.5f});
  rt->SetSize({1000, 80});
  EXPECT_FLOAT_EQ(rt->sizeDelta.x, -80);
  EXPECT_EQ(rt->WorldRect(), (Rect{40, 920, 1000, 80}));
}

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
  EXPECT_EQ(rt->WorldRect(), (Rect{50, 1760, 980, 120}));
  // anchorRef is the top centre (540 - 540, 1920 - 960) relative to the canvas pivot.
  EXPECT_FLOAT_EQ(win->Find("title")->transform().localPosition.y, 960 - 40);
  // Moving by localPosition afterwards (as tweens do) moves the rect.
  win->Find("title")->transform().localPosition.y -= 100;
  EXPECT_FLOAT_EQ(rt->anchoredPosition().y, -140);
}

TEST_F(LayoutTest, WideWindowIsLetterboxedAndPointsMapBack) {
  engine::Screen::Set(2160, 1920);  // twice as wide as needed: bars left and right
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1);
  EXPECT_EQ(canvas->letterboxOffset(), (Vec2{540, 0}));
  EXPECT_EQ(canvas->WindowToCanvas({540, 1920}), (Vec2{0, 0}));
  EXPECT_EQ(canvas->WindowToCanvas({1620, 0}), (Vec2{1080, 1920}));

  engine::Screen::Set(540, 1920);  // too narrow: half scale, bars above and below
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  EXPECT_EQ(canvas->letterboxOffset(), (Vec2{0, 480}));
  Vec2 c{300, 1000};
  Vec2 w = canvas->CanvasToWindow(c);
  EXPECT_EQ(canvas->WindowToCanvas(w), c);
  EXPECT_EQ(canvas->CanvasRectToWindow({0, 0, 1080, 1920}), (Rect{0, 480, 540, 960}));
}

TEST_F(LayoutTest, ScreenToLocalUsesTheRectsPivot) {
  auto* go = GameObject::Create("tip", canvasGo);
  auto* rt = Place(go, {100, 0}, {200, 200});  // pivot at canvas (640, 960)
  Vec2 local;
  ASSERT_TRUE(rt->ScreenToLocal({650, 980}, local));  // screen points are bottom-left based
  EXPECT_EQ(local, (Vec2{10, 20}));

  auto* loose = GameObject::Create("loose");
  EXPECT_FALSE(RectTransform::Ensure(loose)->ScreenToLocal({0, 0}, local));
}

TEST_F(LayoutTest, RectHelpers) {
  Rect a{0, 0, 10, 10};
  EXPECT_TRUE(a.Contains({0, 0}));
  EXPECT_FALSE(a.Contains({10, 5}));  // the high edge belongs to the neighbour
  EXPECT_EQ(Rect::Intersect(a, {5, 5, 10, 10}), (Rect{5, 5, 5, 5}));
  EXPECT_EQ(Rect::Intersect(a, {20, 20, 1, 1}).width, 0);
  EXPECT_EQ(Rect::MinMax({5, 5}, {0, 1}), (Rect{0, 1, 5, 4}));
}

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
  GameObject* Build() {
    auto tpl = engine::Template::FromText(R"({ "name": "Root", "components": [ { "type": "Canvas" } ],
      "children": [ { "name": "corner", "position": [30, -40, 0], "components": [
          { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
            "sizeDelta": [100, 100] } ] } ] })");
    return tpl ? tpl->Instantiate() : nullptr;
  }
};

TEST_F(TemplatePlacementTest, PositionOfARectNodeIsItsAnchoredPosition) {
  GameObject* root = Build();
  ASSERT_TRUE(root);
  auto* rt = root->Find("corner")->GetComponent<RectTransform>();
  EXPECT_EQ(rt->WorldRect(), (Rect{30, 1780, 100, 100}));
  EXPECT_EQ(rt->anchoredPosition(), (Vec2{30, -40}));
}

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
