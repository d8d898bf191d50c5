/*
 * Drives a vertical list by drag, wheel and code, and checks where its content ends up. The
 * fixture builds the list from a template, keeps pointers to the scroll rect and its content, and
 * records the positions reported to the value listener. With 1200 units of content in a 400 unit
 * viewport the offset runs from 0 at the top to 800 at the bottom, and most expected numbers
 * follow from that range. Input is clamped as it arrives, while changes made directly to the
 * content are corrected by the next frame.
 */
#include <vector>

#include "UIFixture.h"
#include "engine/Template.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

using engine::GameObject;
using engine::Vec2;

namespace {

// A 600 x 400 viewport (y 760..1160) over a 1200 tall content pinned to its top.
class ScrollRectTest : public uitest::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    auto tpl = engine::Template::FromText(R"({ "name": "Root", "components": [ { "type": "Canvas" } ],
      "children": [ { "name": "scr", "components": [
          { "type": "RectTransform", "sizeDelta": [600, 400] }, { "type": "Image" },
          { "type": "ScrollRect", "scrollSensitivity": 50 } ],
        "children": [ { "name": "Viewport", "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } ],
          "children": [ { "name": "Content", "components": [
              { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                "sizeDelta": [0, 1200] } ] } ] } ] } ] })");
    ASSERT_TRUE(tpl);
    root = tpl->Instantiate();
    sr = root->Find("scr")->GetComponent<engine::ScrollRect>();
    ASSERT_TRUE(sr);
    content = sr->content();
    ASSERT_TRUE(content);
    sr->onValueChanged.AddListener([this](Vec2 p) { positions.push_back(p); });
  }
  // The content's pivot and anchors sit at its top edge, so this is the distance scrolled: 0 at
  // the top, growing as the content moves up.
  float Offset() const { return content->anchoredPosition().y; }
  // fromY has to lie within the viewport's 760..1160 for the press to land on the list; toY may
  // lie outside. The move comes in two halves, so the offsets of successive moves have to add up
  // to toY - fromY.
  void Drag(float fromY, float toY) {
    Down({540, fromY});
    DragTo({540, (fromY + toY) / 2});
    DragTo({540, toY});
    Up({540, toY});
  }

  GameObject* root = nullptr;
  engine::ScrollRect* sr = nullptr;
  engine::RectTransform* content = nullptr;
  std::vector<Vec2> positions;
};

TEST_F(ScrollRectTest, ViewportFromTheTemplateClips) {
  EXPECT_EQ(sr->viewport()->gameObject(), root->Find("scr/Viewport"));
  EXPECT_TRUE(root->Find("scr/Viewport")->GetComponent<engine::RectMask2D>());
  EXPECT_EQ(sr->content()->gameObject(), root->Find("scr/Viewport/Content"));
}

TEST_F(ScrollRectTest, DragMovesTheContentAndClampsAtBothEnds) {
  Drag(800, 1000);
  EXPECT_FLOAT_EQ(Offset(), 200);
  EXPECT_FLOAT_EQ(sr->verticalNormalizedPosition(), 0.75f);  // 800 hidden, 200 scrolled from the top
  // Adds 350 to the 200 already scrolled. The same drag again would reach 900, which is beyond the
  // limit of 800.
  Drag(800, 1150);
  EXPECT_FLOAT_EQ(Offset(), 550);
  Drag(800, 1150);  // past the bottom: held where the content's bottom meets the viewport's
  EXPECT_FLOAT_EQ(Offset(), 800);
  EXPECT_FLOAT_EQ(sr->verticalNormalizedPosition(), 0);
  Drag(1100, 100);  // far past the top
  EXPECT_FLOAT_EQ(Offset(), 0);
  EXPECT_FLOAT_EQ(sr->verticalNormalizedPosition(), 1);
  ASSERT_FALSE(positions.empty());
  // The vertical position counts from the bottom, so 1 means the top of the list.
  EXPECT_EQ(positions.back(), (Vec2{0, 1}));
}

TEST_F(ScrollRectTest, HorizontalMovementIsLockedForAVerticalList) {
  Down({540, 800});
  DragTo({740, 900});
  Up({740, 900});
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0);
  EXPECT_FLOAT_EQ(Offset(), 100);
}

TEST_F(ScrollRectTest, WheelScrollsBySensitivityAndClamps) {
  // Two notches at a sensitivity of 50 move the content by 100. The five notches back would be
  // 250, so they stop at 0.
  ES().Wheel(540, 1920 - 960, 0, -2);  // towards the user: further down the list
  EXPECT_FLOAT_EQ(Offset(), 100);
  ES().Wheel(540, 1920 - 960, 0, 5);
  EXPECT_FLOAT_EQ(Offset(), 0);
  // x 100 is left of the list's 240..840. Had the list taken this, the offset would be 100.
  ES().Wheel(100, 1920 - 960, 0, -2);  // outside the list: nothing takes it
  EXPECT_FLOAT_EQ(Offset(), 0);
}

TEST_F(ScrollRectTest, NormalizedPositionCanBeSet) {
  sr->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(Offset(), 800);
  sr->SetVerticalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(Offset(), 400);
  sr->SetVerticalNormalizedPosition(7);  // clamped to the top
  EXPECT_FLOAT_EQ(Offset(), 0);
}

TEST_F(ScrollRectTest, ShortContentStaysAtTheTop) {
  // Shorter than the 400 unit viewport, so nothing is hidden and the scroll range is zero in both
  // directions.
  content->sizeDelta = {0, 300};
  Drag(800, 1100);
  EXPECT_FLOAT_EQ(Offset(), 0);
  Drag(1100, 800);
  EXPECT_FLOAT_EQ(Offset(), 0);
}

TEST_F(ScrollRectTest, ContentMovedOutOfRangeByCodeIsPulledBackAfterTheFrame) {
  // Setting the position goes past the scroll limits; the frame run by Step brings it back to 1200
  // - 400 = 800.
  content->SetAnchoredPosition({0, 5000});
  Step();
  EXPECT_FLOAT_EQ(Offset(), 800);
  // The new limit is 600 - 400 = 200, so an offset of 800 that was valid before is now too far.
  content->sizeDelta = {0, 600};  // shrinks: the limit moves with it
  Step();
  EXPECT_FLOAT_EQ(Offset(), 200);
}

TEST_F(ScrollRectTest, MissingContentWarnsAndIgnoresInput) {
  // Created before the component, because the warning is logged while the component is being
  // added.
  engine::LogCapture cap;
  auto* go = Box("bare", nullptr, {200, 200}, {100, 100})->gameObject();
  auto* bare = go->AddComponent<engine::ScrollRect>();
  EXPECT_EQ(cap.Count("ScrollRect on bare: no content at 'Viewport/Content'"), 1);
  // With no child to serve as viewport, the scroll rect falls back to its own object.
  EXPECT_EQ(bare->viewport()->gameObject(), go);
  Down({200, 200});
  DragTo({200, 400});
  Up({200, 400});
  ES().Wheel(200, 1720, 0, 1);
  EXPECT_EQ(bare->normalizedPosition(), (Vec2{0, 0}));
}

}  // namespace
