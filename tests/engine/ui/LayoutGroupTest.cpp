/*
 * Places children with LayoutGroup as a column, a row and a grid, and checks the resulting canvas
 * rectangles. The geometry tests build a panel, add items in order, then call Arrange and compare.
 * The scroll list test calls no Arrange and relies on the layout being current when a tap is
 * resolved. Canvas y grows upwards, so stacking from the top means falling y values.
 */
#include <nlohmann/json.hpp>
#include <string>

#include "UIFixture.h"
#include "engine/Template.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"

using engine::GameObject;
using engine::LayoutGroup;
using engine::Rect;
using engine::RectTransform;
using engine::Vec2;

namespace {

class LayoutGroupTest : public uitest::UITest {
 protected:
  // A 600 x 800 panel centred on the canvas: x 240..840, y 560..1360.
  LayoutGroup* Panel() {
    panel = GameObject::Create("panel", canvasGo);
    Place(panel, {0, 0}, {600, 800});
    return panel->AddComponent<LayoutGroup>();
  }
  // Needs Panel() first, which sets the parent used here. Items are laid out in the order they are
  // created.
  RectTransform* Item(const char* name, Vec2 size) {
    auto* go = GameObject::Create(name, panel);
    return Place(go, {0, 0}, size);
  }
  GameObject* panel = nullptr;
};

// Left is 240 + 20 = 260. The top is 1360 - 30 = 1330, so a starts at 1330 - 50 = 1280 and b at
// 1280 - 10 - 60 = 1210. The inactive item takes neither room nor spacing; otherwise b would sit
// 510 lower.
TEST_F(LayoutGroupTest, ColumnStacksFromTheTopWithPaddingAndSpacing) {
  auto* lg = Panel();
  lg->spacing = {0, 10};
  lg->padLeft = 20;
  lg->padTop = 30;
  auto* a = Item("a", {100, 50});
  auto* hidden = Item("hidden", {100, 500});
  hidden->gameObject()->SetActive(false);
  auto* b = Item("b", {200, 60});
  lg->Arrange();
  EXPECT_EQ(a->WorldRect(), (Rect{260, 1280, 100, 50}));
  EXPECT_EQ(b->WorldRect(), (Rect{260, 1210, 200, 60}));
}

// Three widths of 100 and two gaps of 20 make 340, and (600 - 340) / 2 = 130. Across the axis each
// item is centred on y 960 by its own height: 910 for 100 high, 860 for 200.
TEST_F(LayoutGroupTest, RowCentredAcrossAndAlongTheAxis) {
  auto* lg = Panel();
  lg->direction = LayoutGroup::Direction::Horizontal;
  lg->childAlignment = engine::TextAnchor::MiddleCenter;
  lg->spacing = {20, 0};
  RectTransform* items[3] = {Item("Price", {100, 100}), Item("Speed", {100, 100}), Item("Train", {100, 200})};
  lg->Arrange();
  // A 340 wide block centred in 600: starts at 240 + 130.
  EXPECT_EQ(items[0]->WorldRect(), (Rect{370, 910, 100, 100}));
  EXPECT_EQ(items[1]->WorldRect(), (Rect{490, 910, 100, 100}));
  EXPECT_EQ(items[2]->WorldRect(), (Rect{610, 860, 100, 200}));
}

// The padding leaves 560 of the 600 width. Two cells need 2 x 250 + 10 = 510 and three would need
// 770, so the third wraps. The items' own 1 x 1 size is replaced by cellSize, and the fitted
// height is 2 x 100 + 10 = 210.
TEST_F(LayoutGroupTest, GridFillsRowsAndFitsItsHeight) {
  auto* lg = Panel();
  lg->direction = LayoutGroup::Direction::Grid;
  lg->cellSize = {250, 100};
  lg->spacing = {10, 10};
  lg->padLeft = 40;
  lg->fitContent = true;
  RectTransform* cells[3] = {Item("0", {1, 1}), Item("1", {1, 1}), Item("2", {1, 1})};
  lg->Arrange();
  auto* own = panel->GetComponent<RectTransform>();
  EXPECT_FLOAT_EQ(own->size().y, 210);  // two rows, centred pivot: the panel shrinks around its middle
  Rect top = own->WorldRect();
  EXPECT_EQ(cells[0]->WorldRect(), (Rect{280, top.yMax() - 100, 250, 100}));
  EXPECT_EQ(cells[1]->WorldRect(), (Rect{540, top.yMax() - 100, 250, 100}));
  EXPECT_EQ(cells[2]->WorldRect(), (Rect{280, top.yMax() - 210, 250, 100}));
}

// No frame runs between adding the items and the first tap, so the hit test itself must see the
// finished layout. Items repeat every 100 + 20 = 120 units below the view's top at 1160.
TEST_F(LayoutGroupTest, ItemsAddedToAScrollListAreHittableAtOnce) {
  auto tpl = engine::Template::FromText(R"({ "name": "Root", "components": [ { "type": "Canvas" } ],
    "children": [ { "name": "scrList", "components": [
        { "type": "RectTransform", "sizeDelta": [600, 400] }, { "type": "Image" }, { "type": "ScrollRect" } ],
      "children": [ { "name": "Viewport", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } ],
        "children": [ { "name": "Content", "components": [
            { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0] },
            { "type": "LayoutGroup", "spacing": 20, "fitContent": true, "childAlignment": "UpperCenter" } ] } ] } ] } ] })");
  GameObject* root = tpl->Instantiate();
  GameObject* content = root->Find("scrList/Viewport/Content");
  int clicked = -1;
  for (int i = 0; i < 5; ++i) {
    auto* item = GameObject::Create("item" + std::to_string(i), content);
    Place(item, {0, 0}, {500, 100});
    item->AddComponent<engine::Image>();
    item->AddComponent<engine::Button>()->onClick.AddListener([&clicked, i] { clicked = i; });
  }
  Tap({540, 1160 - 120 - 50});  // second item: 120 below the top
  EXPECT_EQ(clicked, 1);
  EXPECT_FLOAT_EQ(content->GetComponent<RectTransform>()->size().y, 5 * 100 + 4 * 20);
  auto* sr = root->Find("scrList")->GetComponent<engine::ScrollRect>();
  // The content is 580 high in a view of 400. Position 0 shows its bottom end, so the last item
  // covers y 760..860 and the tap at 810 hits its middle.
  sr->SetVerticalNormalizedPosition(0);
  Tap({540, 760 + 50});  // the last item now sits at the bottom of the view
  EXPECT_EQ(clicked, 4);
}

// Deserialize works here on a component without an object. Spacing may be a pair, as here, or a
// single number, as in the scroll list's template; the fourth padding value is the bottom one.
TEST_F(LayoutGroupTest, TemplateFields) {
  engine::LogCapture cap;
  LayoutGroup lg;
  lg.Deserialize(nlohmann::json::parse(R"({ "direction": "Grid", "spacing": [4, 6], "padding": [1, 2, 3, 4],
      "cellSize": [80, 90], "constraintCount": 3, "childAlignment": "LowerRight", "fitContent": true })"));
  EXPECT_EQ(lg.direction, LayoutGroup::Direction::Grid);
  EXPECT_EQ(lg.spacing, (Vec2{4, 6}));
  EXPECT_FLOAT_EQ(lg.padBottom, 4);
  EXPECT_EQ(lg.cellSize, (Vec2{80, 90}));
  EXPECT_EQ(lg.constraintCount, 3);
  EXPECT_EQ(lg.childAlignment, engine::TextAnchor::LowerRight);
  EXPECT_TRUE(lg.fitContent);
  lg.Deserialize(nlohmann::json::parse(R"({ "direction": "Diagonal" })"));
  EXPECT_EQ(cap.Count("LayoutGroup: unknown direction 'Diagonal'"), 1);
}

}  // namespace
