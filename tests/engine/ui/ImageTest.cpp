/*
 * Checks what an Image reports for drawing: its sprite path, its filled rectangle and its colour.
 * Fields come from a template or from setters, and FilledRect and DrawColor work out their results
 * from the current values on each call. Opacity is a product of the image's colour, its tint and
 * the CanvasGroups above it.
 */
#include "UIFixture.h"
#include "engine/Template.h"
#include "engine/ui/Sprite.h"

using engine::GameObject;
using engine::Image;
using engine::Rect;

namespace {

class ImageTest : public uitest::UITest {};

TEST_F(ImageTest, TemplateFieldsAndFillClamp) {
  auto tpl = engine::Template::FromText(R"({ "name": "Root", "components": [ { "type": "Canvas" } ],
      "children": [ { "name": "exp_fill", "components": [
          { "type": "RectTransform", "sizeDelta": [400, 40] },
          { "type": "Image", "sprite": "exp_bar", "imageType": "Filled", "fillMethod": "Horizontal",
            "fillAmount": 0.25, "raycastTarget": false, "color": [1, 0.5, 0, 1] } ] } ] })");
  GameObject* root = tpl->Instantiate();
  auto* img = root->Find("exp_fill")->GetComponent<Image>();
  ASSERT_TRUE(img);
  EXPECT_EQ(img->SpritePath(), "Atlas/UI/exp_bar");
  EXPECT_FALSE(img->raycastTarget);
  EXPECT_FLOAT_EQ(img->fillAmount(), 0.25f);
  EXPECT_FLOAT_EQ(img->color.g, 0.5f);
  // The bar is 400 x 40 centred on the canvas, so x 340..740. A quarter is 100 wide and starts at
  // the left; with origin 1 it ends at the right edge, 740 - 100 = 640. Vertically a quarter of 40
  // is 10.
  EXPECT_EQ(img->FilledRect(), (Rect{340, 940, 100, 40}));
  img->fillOrigin = 1;
  EXPECT_EQ(img->FilledRect(), (Rect{640, 940, 100, 40}));
  img->fillMethod = Image::FillMethod::Vertical;
  img->fillOrigin = 0;
  EXPECT_EQ(img->FilledRect(), (Rect{340, 940, 400, 10}));
  img->SetFillAmount(3);
  EXPECT_FLOAT_EQ(img->fillAmount(), 1);
  img->SetFillAmount(-1);
  EXPECT_FLOAT_EQ(img->fillAmount(), 0);
  img->type = Image::Type::Simple;  // the fill shows only on filled images
  EXPECT_EQ(img->FilledRect(), img->WorldRect());
}

TEST_F(ImageTest, SetSpriteFromAnAssetAndNativeSize) {
  auto* img = Box("icon", nullptr, {540, 960}, {10, 10});
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->path = "Atlas/UI/bonus_rv";
  sprite->width = 128;
  sprite->height = 64;
  // The asset path is split: its last part becomes the sprite name and the folder before it the
  // atlas.
  img->SetSprite(sprite);
  EXPECT_EQ(img->sprite, "bonus_rv");
  EXPECT_EQ(img->atlas, "UI");
  img->SetNativeSize();
  EXPECT_EQ(img->rectTransform()->size(), (engine::Vec2{128, 64}));
  img->SetSprite(std::shared_ptr<const engine::Asset>{});  // a failed load blanks the image
  EXPECT_FALSE(img->hasSprite());
  EXPECT_EQ(img->SpritePath(), "");
  img->SetSprite("bt_yellow");
  EXPECT_EQ(img->SpritePath(), "Atlas/UI/bt_yellow");
}

TEST_F(ImageTest, DrawColourCombinesTintAndGroupAlpha) {
  auto* img = Box("icon", nullptr, {540, 960}, {10, 10});
  img->color = {1, 1, 1, 0.5f};
  img->tint = {0.5f, 1, 1, 1};
  // Alpha is 0.5 from the colour x 1 from the tint x 0.5 from the group = 0.25; red is 1 x 0.5.
  EXPECT_EQ(img->DrawColor(0.5f), (engine::Color{0.5f, 1, 1, 0.25f}));
}

TEST_F(ImageTest, CanvasGroupsMultiplyDownTheTree) {
  auto* outer = GameObject::Create("outer", canvasGo);
  outer->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
  auto* inner = GameObject::Create("inner", outer);
  auto* g = inner->AddComponent<engine::CanvasGroup>();
  g->alpha = 0.5f;
  EXPECT_FLOAT_EQ(engine::CanvasGroup::GroupAlpha(inner), 0.25f);
  g->ignoreParentGroups = true;
  EXPECT_FLOAT_EQ(engine::CanvasGroup::GroupAlpha(inner), 0.5f);
  // Still 0.5, but for another reason: a disabled group loses its own alpha and its
  // ignoreParentGroups flag, so the outer group counts again.
  g->SetEnabled(false);
  EXPECT_FLOAT_EQ(engine::CanvasGroup::GroupAlpha(inner), 0.5f);
}

}  // namespace
