// The city's triangle list: one projection with the camera, the drawing order of the painter's
// algorithm, hidden faces, clipping, and the pieces that ride along (shadows, trails, texts).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/RenderScene.h"
#include "engine/Time.h"
#include "engine/Visuals.h"
#include "engine/ui/Canvas.h"
#include "RenderFixture.h"

using engine::Vec2;
using engine::Vec3;
using rendertest::Hex;
using rendertest::Rgb;

namespace {

// Builds draw lists without drawing them and reads the order of the pieces back from their
// colours. The tests give each piece a colour of its own, which works because a face looking up
// keeps its colour unshaded, so a box seen from above shows its exact colour on the top.
class RenderSceneList : public rendertest::RenderTest {
 protected:
  engine::SceneDrawList Build(const engine::Camera& cam, double now = 0) {
    engine::SceneDrawList list;
    // A new SceneRenderer for each call has nothing kept from earlier frames, so the list depends
    // on the scene, the camera and now alone.
    engine::SceneRenderer r;
    r.Build(engine::Engine::Get().scene(), cam, kW, kH, now, list);
    return list;
  }
  // The colour of every polygon in the order drawn (a triangle batch gives one entry per triangle).
  static std::vector<Rgb> DrawOrder(const engine::SceneDrawList& l) {
    std::vector<Rgb> out;
    for (const auto& b : l.batches) {
      // A span batch is one polygon with its colour in the batch itself. In a triangle batch the
      // colour sits in the vertices, and first and count address the indices, three to a triangle.
      if (b.spans) {
        out.push_back({b.r, b.g, b.b});
        continue;
      }
      for (uint32_t i = b.first; i < b.first + b.count; i += 3) {
        // The first corner stands for the whole triangle. Alpha is left out, so a see-through
        // piece is found by its plain colour.
        const auto& v = l.vertices[static_cast<size_t>(l.indices[i])];
        out.push_back({v.r, v.g, v.b});
      }
    }
    return out;
  }
  static long FirstIndexOf(const std::vector<Rgb>& order, Rgb c) {
    auto it = std::find(order.begin(), order.end(), c);
    // -1 means the colour was not drawn. It compares below each real position, so a test that
    // depends on the piece being there checks for 0 or more first.
    return it == order.end() ? -1 : static_cast<long>(it - order.begin());
  }
  static int TrianglesOf(const engine::SceneDrawList& l, Rgb c) {
    // Matches the exact colour: the shaded walls of a shape are not counted, and a polygon drawn
    // as spans counts once.
    const auto o = DrawOrder(l);
    return static_cast<int>(std::count(o.begin(), o.end(), c));
  }
};

// ------------------------------------------------------------------------------------------------
// Projection

struct Pose {
  // Position and rotation go to MakeCamera as they are; ortho picks the parallel projection, which
  // has its own path from point to pixel and from pixel to ray.
  Vec3 pos, euler;
  bool ortho;
};

class RenderProjection : public RenderSceneList, public ::testing::WithParamInterface<Pose> {};

TEST_P(RenderProjection, TheRendererProjectsLikeTheCameraAndTheRayOfAPixelHitsThePoint) {
  // Three calculations have to agree on each point: the renderer's Projector, the camera's
  // WorldToScreenPoint and the ray back from the pixel. If one drifted, a tap would hit something
  // other than what is shown under the finger.
  engine::Camera* cam = MakeCamera(GetParam().pos, GetParam().euler);
  cam->orthographic = GetParam().ortho;
  cam->orthographicSize = 15;
  const engine::Projector proj(*cam, kW, kH);
  const Vec3 points[] = {{0, 0, 0}, {3, 0, -2}, {-6, 1.5f, 4}, {2, 4, 1}};
  for (const Vec3& p : points) {
    // The camera counts rows from the bottom and returns the depth in z, which is compared with
    // the Projector's depth below.
    const Vec3 s = cam->WorldToScreenPoint(p);
    Vec2 px;
    float depth = 0;
    ASSERT_TRUE(proj.ToWindow(p, px, depth));
    EXPECT_NEAR(px.x, s.x, 1e-2f);
    EXPECT_NEAR(px.y, static_cast<float>(kH) - s.y, 1e-2f);  // window rows run down
    EXPECT_NEAR(depth, s.z, 1e-3f);

    // Back from the pixel: the ray passes through the point, and a ray cast finds a box there.
    Vec3 origin, dir;
    cam->ScreenPointToRay(s.x, s.y, origin, dir);
    const Vec3 toPoint = p - origin;
    // The foot of the perpendicular from p to the ray. The dot product is the distance along the
    // ray just when dir has length 1, so this also relies on a normalised direction.
    const Vec3 closest = origin + dir * Vec3::Dot(toPoint, dir);
    EXPECT_LT(Vec3::Distance(closest, p), 2e-3f);
    engine::GameObject* box = engine::GameObject::Create("Target");
    box->transform().localPosition = p;
    // The ray cast below asks for the layer "Ray" alone; on another layer the box would not be
    // found.
    box->layer = engine::LayerMask::kRay;
    box->AddComponent<engine::BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
    auto hit = engine::Physics::Raycast(origin, dir, 500, engine::LayerMask::GetMask("Ray"));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->gameObject(), box);
    // Removed at once, not at the end of a frame: a box left standing could catch the ray meant
    // for the next point.
    engine::GameObject::DestroyImmediate(box);
  }
}

INSTANTIATE_TEST_SUITE_P(Poses, RenderProjection,
                         ::testing::Values(Pose{{0, 20, -20}, {45, 0, 0}, false},
                                           Pose{{17, 59.9f, -45.5f}, {52, 340, 0}, false},
                                           Pose{{28.9f, 68.9f, -52.1f}, {50, 330, 0}, false},
                                           Pose{{10, 30, -30}, {40, 330, 0}, true}));

// With no rotation the camera looks along +z, so z = -5 is behind it and z = 5 in front. The depth
// is filled in even when the answer is false, and its sign tells the side. A point on the axis of
// view falls on the middle of the window.
TEST_F(RenderSceneList, PointsBehindTheCameraHaveNoPixel) {
  engine::Camera* cam = MakeCamera({0, 10, 0}, {0, 0, 0});
  const engine::Projector proj(*cam, kW, kH);
  Vec2 px;
  float depth = 0;
  EXPECT_FALSE(proj.ToWindow({0, 10, -5}, px, depth));
  EXPECT_LT(depth, 0);
  EXPECT_TRUE(proj.ToWindow({0, 10, 5}, px, depth));
  EXPECT_NEAR(px.x, kW / 2.0f, 1e-3f);
  EXPECT_NEAR(px.y, kH / 2.0f, 1e-3f);
}

TEST(RenderLight, AFaceLookingUpKeepsItsColourAndWallsAreDarker) {
  // Full brightness for an upward normal is what lets the other tests look up a ground piece or
  // the top of a box by the colour it was given.
  EXPECT_FLOAT_EQ(engine::FaceBrightness({0, 1, 0}), 1.0f);
  const float south = engine::FaceBrightness({0, 0, -1}), east = engine::FaceBrightness({1, 0, 0});
  EXPECT_LT(south, 1.0f);
  EXPECT_LT(east, south);  // the sunny side is the one towards the camera
  EXPECT_FLOAT_EQ(engine::FaceBrightness({0, -1, 0}), 0.5f);
}

// ------------------------------------------------------------------------------------------------
// Drawing order

TEST_F(RenderSceneList, GroundPiecesComeFirstWhereverTheyAreListed) {
  engine::Camera* cam = MakeCamera();
  // The house is created first on purpose: if the list simply followed the scene, it would come
  // out before the lawn and the road.
  ShapeObject("House", R"({"kind": "box", "size": [1, 1, 1], "center": [0, 0.5, 0], "color": "#FF0000"})");
  ShapeObject("Lawn", R"({"kind": "quad", "size": [4, 0, 4], "color": "#00FF00"})");
  ShapeObject(
      "Road",
      R"({"kind": "ribbon", "points": [[-2, 0], [2, 0]], "width": 1, "center": [0, 0.01, 0], "color": "#0000FF"})");
  const auto order = DrawOrder(Build(*cam));
  const long lawn = FirstIndexOf(order, Hex("#00FF00")), road = FirstIndexOf(order, Hex("#0000FF")),
             house = FirstIndexOf(order, Hex("#FF0000"));
  ASSERT_GE(lawn, 0);
  ASSERT_GE(road, 0);
  ASSERT_GE(house, 0);
  EXPECT_LT(lawn, road);  // ground by height
  EXPECT_LT(road, house);
}

TEST_F(RenderSceneList, FarObjectsAreDrawnBeforeNearOnes) {
  engine::Camera* cam = MakeCamera();  // at z = -20, looking north
  // The near box is created first, so the order of creation would give the wrong answer and depth
  // has to decide.
  ShapeObject("Near", R"({"kind": "box", "size": [1, 1, 1], "center": [0, 0.5, 0], "color": "#FF0000"})", {0, 0, -4});
  ShapeObject("Far", R"({"kind": "box", "size": [1, 1, 1], "center": [0, 0.5, 0], "color": "#0000FF"})", {0, 0, 4});
  const auto order = DrawOrder(Build(*cam));
  EXPECT_LT(FirstIndexOf(order, Hex("#0000FF")), FirstIndexOf(order, Hex("#FF0000")));
}

TEST_F(RenderSceneList, LowSolidsComeBeforeUprightOnesStandingOnThem) {
  engine::Camera* cam = MakeCamera();
  // A long platform and a figure at its far end: by centre the figure is farther, yet it stands on top.
  ShapeObject("Platform", R"({"kind": "box", "size": [1.4, 0.2, 6], "center": [0, 0.1, 0], "color": "#888888"})");
  ShapeObject("Figure", R"({"kind": "box", "size": [0.3, 0.8, 0.3], "center": [0, 0.6, 0], "color": "#FF0000"})",
              {0, 0, 2.5f});
  const auto order = DrawOrder(Build(*cam));
  EXPECT_LT(FirstIndexOf(order, Hex("#888888")), FirstIndexOf(order, Hex("#FF0000")));
}

TEST_F(RenderSceneList, TheShapesOfOneObjectAreDrawnInTheOrderListed) {
  engine::Camera* cam = MakeCamera();
  engine::GameObject* go = engine::GameObject::Create("Car");
  AddShape(go, R"({"kind": "box", "size": [1, 1, 1], "center": [0, 0.5, 0.2], "color": "#FF0000"})");
  // This box is 1.02 wide against 1, so it stands out by 0.01 on each side like a painted band.
  // Drawn before the body it would be covered by it.
  AddShape(go, R"({"kind": "box", "size": [1.02, 0.3, 0.5], "center": [0, 0.6, 0], "color": "#0000FF"})");
  const auto order = DrawOrder(Build(*cam));
  EXPECT_LT(FirstIndexOf(order, Hex("#FF0000")), FirstIndexOf(order, Hex("#0000FF")));
}

TEST_F(RenderSceneList, AChildInsideItsParentIsDrawnRightAfterTheParent) {
  engine::Camera* cam = MakeCamera();
  // The body is centred at height 0.33, and the strip below is placed relative to it, so its world
  // height is 0.41. It is 0.76 wide against 0.75 and shows as a thin band on the body's sides,
  // provided it is drawn second.
  engine::GameObject* body = ShapeObject("model", R"({"kind": "box", "size": [0.75, 0.55, 0.95], "color": "#FF0000"})",
                                         {0, 0.33f, 0});
  // The window strip lies a little farther from the camera than the body's centre.
  ShapeObject("windows", R"({"kind": "box", "size": [0.76, 0.16, 0.5], "color": "#0000FF"})", {0, 0.08f, 0.1f}, body);
  // Something between them by depth must not get in between.
  ShapeObject("Other", R"({"kind": "box", "size": [0.1, 1, 0.1], "center": [0, 0.5, 0], "color": "#00FF00"})",
              {3, 0, 0.05f});
  const auto order = DrawOrder(Build(*cam));
  const long red = FirstIndexOf(order, Hex("#FF0000")), blue = FirstIndexOf(order, Hex("#0000FF"));
  ASSERT_GE(red, 0);
  ASSERT_GE(blue, 0);
  EXPECT_LT(red, blue);
  const long green = FirstIndexOf(order, Hex("#00FF00"));
  EXPECT_TRUE(green < red || green > blue) << "the other object was drawn between the body and its window";
}

// ------------------------------------------------------------------------------------------------
// Faces

TEST_F(RenderSceneList, OnlyTheFacesTurnedToTheCameraAreDrawn) {
  // The camera stands at x = 0, between the crate's side walls at -0.25 and 0.25, so it sees
  // neither of them.
  engine::Camera* cam = MakeCamera({0, 20, -20}, {45, 0, 0});
  ShapeObject("Crate", R"({"kind": "box", "size": [0.5, 0.5, 0.5], "center": [0, 0.25, 0], "color": "#FFFFFF"})");
  const engine::SceneDrawList l = Build(*cam);
  // Straight from the south and above: the top and the south face, two triangles each.
  EXPECT_EQ(l.stats.triangles, 4);
  EXPECT_EQ(TrianglesOf(l, Hex("#FFFFFF")), 2);  // the top keeps its colour, the south wall is shaded
}

TEST_F(RenderSceneList, GroundReachingBehindTheCameraIsClippedNotDropped) {
  // The camera hangs 5 above the middle of the quad, so about half of it lies behind the view,
  // where a corner has no pixel. The face must be cut before it is projected; dropping it for its
  // bad corners would leave the screen without grass.
  engine::Camera* cam = MakeCamera({0, 5, 0}, {30, 0, 0});
  ShapeObject("Grass", R"({"kind": "quad", "size": [2000, 0, 2000], "color": "#7CC36B"})");
  const engine::SceneDrawList l = Build(*cam);
  EXPECT_EQ(l.stats.culledShapes, 0);
  ASSERT_FALSE(l.batches.empty());
  EXPECT_GT(l.stats.spanPolygons, 0);  // a face that big is filled row by row
}

TEST_F(RenderSceneList, PiecesOffTheScreenAreSkipped) {
  engine::Camera* cam = MakeCamera();
  // One piece for each way out of view: 500 to the side, and 40 behind the camera, which stands at
  // z = -20.
  ShapeObject("FarAway", R"({"kind": "box", "size": [1, 1, 1], "color": "#FF0000"})", {500, 0, 0});
  ShapeObject("Behind", R"({"kind": "box", "size": [1, 1, 1], "color": "#FF0000"})", {0, 20, -60});
  const engine::SceneDrawList l = Build(*cam);
  EXPECT_EQ(l.stats.culledShapes, 2);
  EXPECT_EQ(l.stats.triangles, 0);
}

TEST_F(RenderSceneList, HiddenObjectsDisabledShapesAndCanvasesDrawNothing) {
  engine::Camera* cam = MakeCamera();
  // Each shape here is off for a different reason: its own object is inactive, its parent is, the
  // component is disabled, or it hangs under a Canvas. UnderHidden is itself active, so the check
  // must look up the parents too.
  ShapeObject("Hidden", R"({"kind": "box", "color": "#FF0000"})")->SetActive(false);
  engine::GameObject* parent = engine::GameObject::Create("Parent");
  parent->SetActive(false);
  ShapeObject("UnderHidden", R"({"kind": "box", "color": "#FF0000"})", {}, parent);
  ShapeObject("Off", R"({"kind": "box", "color": "#FF0000"})")->GetComponent<engine::Shape>()->SetEnabled(false);
  engine::GameObject* ui = engine::GameObject::Create("Canvas");
  ui->AddComponent<engine::Canvas>();
  ShapeObject("InTheUI", R"({"kind": "box", "color": "#FF0000"})", {}, ui);
  EXPECT_EQ(Build(*cam).stats.triangles, 0);
}

TEST_F(RenderSceneList, SeeThroughColoursAreBlended) {
  engine::Camera* cam = MakeCamera();
  // The last two hex digits are the alpha, 0x80 = 128 of 255, about half. Without blending the box
  // would come out solid white.
  ShapeObject("Glass", R"({"kind": "box", "size": [0.5, 0.5, 0.5], "color": "#FFFFFF80"})");
  const engine::SceneDrawList l = Build(*cam);
  ASSERT_FALSE(l.batches.empty());
  for (const auto& b : l.batches) EXPECT_TRUE(b.blend);
}

// ------------------------------------------------------------------------------------------------
// Shadows, trails, texts

TEST_F(RenderSceneList, AShapeWithAShadowPutsADarkSpotOnTheGround) {
  engine::Camera* cam = MakeCamera();
  ShapeObject("Tree",
              R"({"kind": "sphere", "size": [1, 1, 1], "center": [0, 1.2, 0], "color": "#00FF00", "shadow": true})");
  const engine::SceneDrawList l = Build(*cam);
  const auto order = DrawOrder(l);
  // The shadow is black with some transparency, and DrawOrder drops the alpha, so it is found as
  // {0, 0, 0}. It must come before the sphere, or it would darken the tree itself.
  const long shadow = FirstIndexOf(order, {0, 0, 0});
  ASSERT_GE(shadow, 0);
  EXPECT_LT(shadow, FirstIndexOf(order, Hex("#00FF00")));
}

TEST_F(RenderSceneList, ATrailIsAFadingBlendedStripBehindTheObject) {
  engine::Camera* cam = MakeCamera();
  engine::GameObject* car = engine::GameObject::Create("Trail");
  auto* trail = car->AddComponent<engine::TrailRenderer>();
  trail->time = 0.5f;
  trail->color = {1, 1, 1, 1};
  // Ten steps of 1/30 s make a third of a second, less than the trail's 0.5, and the object moves
  // 0.2 each time, which leaves several points to draw a strip from.
  for (int i = 0; i < 10; ++i) {
    car->transform().localPosition = {static_cast<float>(i) * 0.2f, 0.3f, 0};
    Step(1, 1.0 / 30);
  }
  ASSERT_GE(trail->points().size(), 3u);
  // The fading depends on age, so the scene's clock is passed instead of the default 0.
  const engine::SceneDrawList l = Build(*cam, engine::Time::time);
  EXPECT_GT(l.stats.triangles, 0);
  for (const auto& b : l.batches) EXPECT_TRUE(b.blend);
  // The oldest end is the faintest.
  uint8_t minA = 255, maxA = 0;
  for (const auto& v : l.vertices) {
    minA = std::min(minA, v.a);
    maxA = std::max(maxA, v.a);
  }
  EXPECT_LT(minA, maxA);
}

TEST_F(RenderSceneList, AWorldTextIsPlacedAtItsObjectAndSizedByItsCharacterSize) {
  engine::Camera* cam = MakeCamera();
  engine::GameObject* go = engine::GameObject::Create("Text");
  go->transform().localPosition = {1, 2, 3};
  auto* tm = go->AddComponent<engine::TextMesh>();
  tm->text = "+300";
  tm->characterSize = 0.25f;
  tm->fontSize = 64;
  tm->color = {1, 0.84f, 0, 1};
  // Shares the scene with the real text, so the count of exactly one label shows that an empty
  // text adds none.
  engine::GameObject::Create("Blank")->AddComponent<engine::TextMesh>();  // empty: nothing to show
  const engine::SceneDrawList l = Build(*cam);
  ASSERT_EQ(l.labels.size(), 1u);
  const engine::Projector proj(*cam, kW, kH);
  Vec2 px;
  float depth = 0;
  ASSERT_TRUE(proj.ToWindow({1, 2, 3}, px, depth));
  EXPECT_EQ(l.labels[0].text, "+300");
  EXPECT_NEAR(l.labels[0].x, px.x, 1e-3f);
  EXPECT_NEAR(l.labels[0].y, px.y, 1e-3f);
  // The height in world units is a tenth of the product of both sizes: 0.25 × 64 / 10 = 1.6. The
  // label's pixel height is this times the pixels per unit at its depth, so a farther text gets
  // smaller.
  EXPECT_NEAR(engine::TextMeshWorldHeight(0.25f, 64), 1.6f, 1e-5f);
  EXPECT_NEAR(l.labels[0].pixelHeight, 1.6f * proj.PixelsPerUnit(depth), 1e-3f);
}

// Deep in the scene, under parents moved, turned and stretched, a world text stands exactly where
// its transform says and is sized by its lossy scale.
TEST_F(RenderSceneList, AWorldTextUnderTurnedAndStretchedParentsIsAtItsTransformsPosition) {
  engine::Camera* cam = MakeCamera();
  // Turns and uneven scales at two levels, so a position put together from added offsets, or with
  // the scale applied in the wrong order, lands elsewhere.
  engine::GameObject* top = engine::GameObject::Create("Top");
  top->transform().localPosition = {3, 0.5f, -2};
  top->transform().localEulerAngles = {10, 35, 0};
  top->transform().localScale = {2, 0.5f, 1.5f};
  engine::GameObject* middle = engine::GameObject::Create("Middle", top);
  middle->transform().localPosition = {1, 2, 3};
  middle->transform().localEulerAngles = {0, -70, 15};
  middle->transform().localScale = {0.7f, 3, 1};
  engine::GameObject* coin = engine::GameObject::Create("Coin", middle);
  coin->transform().localPosition = {0.5f, -1, 2};
  coin->AddComponent<engine::TextMesh>()->text = "+7";
  const engine::SceneDrawList l = Build(*cam);
  ASSERT_EQ(l.labels.size(), 1u);
  const engine::Projector proj(*cam, kW, kH);
  Vec2 px;
  float depth = 0;
  ASSERT_TRUE(proj.ToWindow(coin->transform().position(), px, depth));
  // Compared exactly, without a tolerance: the label has to come from the same world position and
  // the same projection as the ones worked out here.
  EXPECT_EQ(l.labels[0].x, px.x);
  EXPECT_EQ(l.labels[0].y, px.y);
  EXPECT_EQ(l.labels[0].depth, depth);
  const auto* tm = coin->GetComponent<engine::TextMesh>();
  // The height follows the y of the lossy scale, taken as a magnitude so that a mirrored parent
  // doesn't give a negative size.
  EXPECT_EQ(l.labels[0].pixelHeight, engine::TextMeshWorldHeight(tm->characterSize, tm->fontSize) *
                                         std::fabs(coin->transform().lossyScale().y) * proj.PixelsPerUnit(depth));
}

// ------------------------------------------------------------------------------------------------
// The Shape component

TEST_F(RenderSceneList, AShapesColourComesFromItselfItsMaterialOrItsObjectsMaterialSlot) {
  engine::GameObject* go = engine::GameObject::Create("model");
  auto* slot = go->AddComponent<engine::MeshRenderer>();
  slot->SetSharedMaterial(engine::Material::Load("Race_1"));
  ASSERT_TRUE(slot->sharedMaterial());
  // The four shapes cover the choices in order of precedence: a colour of their own, a named
  // material, the material in the slot of their object, and white when there is none of these. The
  // first two share an object with the slot, so they also show that it doesn't override them.
  auto* own = AddShape(go, R"({"kind": "box", "color": "#112233"})");
  auto* named = AddShape(go, R"({"kind": "box", "material": "Materials/Race_2"})");
  auto* fromSlot = AddShape(go, R"({"kind": "box"})");
  auto* plain = AddShape(engine::GameObject::Create("Plain"), R"({"kind": "box"})");
  EXPECT_EQ(own->ResolveColor(), (engine::Color{0x11 / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 1}));
  // The shape data says "Materials/Race_2" and Load is given "Race_2"; both must lead to the same
  // material.
  EXPECT_EQ(named->ResolveColor(), engine::Material::Load("Race_2")->color);
  EXPECT_EQ(fromSlot->ResolveColor(), slot->sharedMaterial()->color);
  EXPECT_EQ(plain->ResolveColor(), engine::Color::White());
  // Swapping the slot's material (a gold car) recolours the shapes that follow it.
  slot->SetSharedMaterial(engine::Material::Load("LvUp"));
  // The slot is asked when the colour is resolved, not when the shape is added, so the swap shows
  // without touching the shape. The shape with its own colour stays as it was.
  EXPECT_EQ(fromSlot->ResolveColor(), engine::Material::Load("LvUp")->color);
  EXPECT_EQ(own->ResolveColor().r, 0x11 / 255.0f);
}

TEST_F(RenderSceneList, BadShapeEntriesAreNamedInTheLogAndStillDraw) {
  // Has to exist before the shape is added, because the messages are logged while its data is
  // read.
  engine::LogCapture cap;
  engine::GameObject* go = engine::GameObject::Create("Odd");
  auto* s = AddShape(go, R"({"kind": "teapot", "color": "red", "material": "NoSuchMaterial"})");
  EXPECT_EQ(cap.Count("Shape: unknown kind \"teapot\", drawn as a box"), 1);
  EXPECT_EQ(cap.Count("Shape: colour \"red\" is not #RRGGBB"), 1);
  EXPECT_EQ(cap.Count("Shape: material Materials/NoSuchMaterial not found"), 1);
  EXPECT_EQ(s->params.kind, engine::ShapeKind::Box);
  // Neither the colour nor the material could be used and the object has no slot, so the fallback
  // white is left.
  EXPECT_EQ(s->ResolveColor(), engine::Color::White());
}

TEST_F(RenderSceneList, TwoNumberPointsLieAtTheCentresHeight) {
  auto* s = AddShape(engine::GameObject::Create("Road"),
                     R"({"kind": "ribbon", "points": [[0, 1], [2, 3, 4], "bad", [5]], "center": [0, 0.5, 0]})");
  ASSERT_EQ(s->params.points.size(), 2u);
  // Points are relative to the centre, so y = 0 here means the centre's height of 0.5 and not the
  // ground. Three numbers bring their own height, and entries that are neither two nor three
  // numbers, such as "bad" and [5], are dropped.
  EXPECT_EQ(s->params.points[0], (Vec3{0, 0, 1}));
  EXPECT_EQ(s->params.points[1], (Vec3{2, 3, 4}));
}

TEST_F(RenderSceneList, GrowFadeBobAndSpinFollowTheTimeSinceShown) {
  auto* s = AddShape(
      engine::GameObject::Create("Puff"),
      R"({"kind": "sphere", "grow": [0.2, 1.0, 0.5], "fade": 1.0, "bob": [0.1, 2.0], "spin": [0, 90, 0]})");
  // Read right after the shape is added, with no step between, so it is the moment from which all
  // four effects count.
  const double t0 = engine::Time::time;
  EXPECT_TRUE(s->animated());
  // The scale grows from 0.2 to 1.0 within 0.5 s and then stays there, as the check at 5 s shows.
  EXPECT_FLOAT_EQ(s->LocalScale(t0), 0.2f);
  EXPECT_FLOAT_EQ(s->LocalScale(t0 + 0.5), 1.0f);
  EXPECT_FLOAT_EQ(s->LocalScale(t0 + 5), 1.0f);
  EXPECT_FLOAT_EQ(s->FadeAlpha(t0), 1.0f);
  // Over a fade of 1 s, half the time leaves half the alpha; past the end it stays at 0 and
  // doesn't go negative.
  EXPECT_NEAR(s->FadeAlpha(t0 + 0.5), 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(s->FadeAlpha(t0 + 2), 0.0f);
  // Height 0.1 and period 2 s: after 0.5 s the sine is at 90°, so the full 0.1 is reached.
  EXPECT_NEAR(s->Bob(t0 + 0.5).y, 0.1f, 1e-5f);  // a quarter period: the top
  const Vec3 turned = s->Spin(t0 + 1).Rotate({0, 0, 1});
  EXPECT_NEAR(turned.x, 1.0f, 1e-4f);  // 90° a second about y: north turns east
  auto* still = AddShape(engine::GameObject::Create("Still"), R"({"kind": "box"})");
  EXPECT_FALSE(still->animated());
  EXPECT_FLOAT_EQ(still->LocalScale(t0 + 3), 1.0f);
}


// ------------------------------------------------------------------------------------------------
// Pieces kept from the previous frame

// A renderer that has drawn the scene before copies what did not change; the list must be the one
// a fresh renderer builds, after every kind of change a piece or the view can go through.
TEST_F(RenderSceneList, AListBuiltFromKeptPiecesIsTheListBuiltAnew) {
  engine::Camera* cam = MakeCamera();
  // The pieces differ in how they can change: a house with two shapes and a child, a flat lawn
  // that belongs to the ground, and a wheel that spins with time alone.
  engine::GameObject* house =
      ShapeObject("House", R"({"kind": "box", "size": [2, 3, 2], "center": [0, 1.5, 0], "color": "#CC8844"})", {2, 0, 1});
  engine::Shape* roof = AddShape(house, R"({"kind": "cone", "size": [2.4, 1, 2.4], "center": [0, 3.5, 0]})");
  engine::GameObject* lawn = ShapeObject("Lawn", R"({"kind": "quad", "size": [30, 1, 30], "color": "#55AA44"})");
  engine::GameObject* wheel = ShapeObject(
      "Wheel", R"({"kind": "cylinder", "size": [1, 0.4, 1], "center": [0, 1, 0], "spin": [0, 45, 0]})", {-3, 0, 2});
  engine::GameObject* chimney = ShapeObject(
      "Chimney", R"({"kind": "box", "size": [0.3, 0.8, 0.3], "center": [0.5, 0.4, 0]})", {0, 3, 0}, house);
  // The changes below capture these by reference, so a change to the width or the time reaches the
  // next Build of both renderers.
  int w = kW, h = kH;
  double now = 0;
  // The changes add up and are run in this order. Some need the one before: the roof gets its own
  // colour before its alpha is lowered, and the wheel rolls back by just the 500 it rolled away.
  // The quiet steps at both ends check that an unchanged scene is copied correctly.
  const struct {
    const char* change;
    std::function<void()> apply;
  } changes[] = {
      {"nothing", [] {}},
      {"time passes (the wheel spins)", [&] { now += 0.25; }},
      {"the house moves", [&] { house->transform().localPosition.x += 0.5f; }},
      {"the parent turns (the chimney follows)", [&] { house->transform().localEulerAngles.y += 20; }},
      {"the child grows", [&] { chimney->transform().localScale = {1, 1.5f, 1}; }},
      {"the roof is recoloured", [&] { roof->color = {0.2f, 0.3f, 0.9f, 1}, roof->hasColor = true; }},
      {"the roof turns see-through", [&] { roof->color.a = 0.5f; }},
      {"the roof's mesh is rebuilt", [&] {
         // Fewer segments give the roof another number of vertices, so the pieces after it also
         // move to other places in the list.
         roof->params.segments = 5;
         roof->Rebuild();
       }},
      {"the wheel rolls off the screen", [&] { wheel->transform().localPosition.x += 500; }},
      {"the wheel rolls back", [&] { wheel->transform().localPosition.x -= 500; }},
      {"the lawn is lifted off the ground", [&] { lawn->transform().localPosition.y = 2; }},
      {"the lawn is put back", [&] { lawn->transform().localPosition.y = 0; }},
      {"the wheel is hidden", [&] { wheel->SetActive(false); }},
      {"the wheel is shown", [&] { wheel->SetActive(true); }},
      {"the camera moves", [&] { cam->transform().localPosition.z += 3; }},
      {"the camera zooms", [&] { cam->fieldOfView = 30; }},
      {"the window is resized", [&] { w = kW + 40; }},
      {"nothing after all that", [] {}},
  };
  // Renderer and list both live through the whole loop; the first Build fills them, so that the
  // later ones have something to reuse.
  engine::SceneRenderer kept;
  engine::SceneDrawList keptList;
  kept.Build(engine::Engine::Get().scene(), *cam, w, h, now, keptList);
  for (const auto& c : changes) {
    SCOPED_TRACE(c.change);
    c.apply();
    kept.Build(engine::Engine::Get().scene(), *cam, w, h, now, keptList);
    // Made anew in each round, so it can't copy anything and gives the reference for this state of
    // the scene.
    engine::SceneRenderer fresh;
    engine::SceneDrawList freshList;
    fresh.Build(engine::Engine::Get().scene(), *cam, w, h, now, freshList);
    // Must stop the test when it fails: memcmp below reads as many bytes as the kept list holds,
    // from both arrays.
    ASSERT_EQ(keptList.vertices.size(), freshList.vertices.size());
    EXPECT_EQ(0, std::memcmp(keptList.vertices.data(), freshList.vertices.data(),
                             keptList.vertices.size() * sizeof(engine::DrawVertex)));
    EXPECT_EQ(keptList.indices, freshList.indices);
    ASSERT_EQ(keptList.spans.size(), freshList.spans.size());
    EXPECT_EQ(0, std::memcmp(keptList.spans.data(), freshList.spans.data(),
                             keptList.spans.size() * sizeof(engine::DrawSpan)));
    ASSERT_EQ(keptList.batches.size(), freshList.batches.size());
    // Batches are compared field by field, which names the batch that differs. A wrong first or
    // count would draw the right vertices in the wrong piece.
    for (size_t i = 0; i < keptList.batches.size(); ++i) {
      const auto &a = keptList.batches[i], &b = freshList.batches[i];
      EXPECT_TRUE(a.spans == b.spans && a.blend == b.blend && a.first == b.first && a.count == b.count &&
                  a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a)
          << "batch " << i;
    }
    EXPECT_EQ(keptList.stats.triangles, freshList.stats.triangles);
    EXPECT_EQ(keptList.stats.spanPolygons, freshList.stats.spanPolygons);
    EXPECT_EQ(keptList.stats.culledShapes, freshList.stats.culledShapes);
    // The number of ground batches is where the ground ends in the list; lifting the lawn and
    // putting it back changes what belongs to it.
    EXPECT_EQ(keptList.ground.batches, freshList.ground.batches);
  }
  // Guards against two empty lists agreeing in each round.
  ASSERT_GT(keptList.stats.triangles, 0);
}

// ------------------------------------------------------------------------------------------------
// The main camera

TEST_F(RenderSceneList, TheMainCameraIsTheFirstEnabledOneOnAnActiveObjectOfTheScene) {
  EXPECT_EQ(engine::Camera::main(), nullptr);
  engine::Camera* first = MakeCamera();
  EXPECT_EQ(engine::Camera::main(), first);
  // Created later but just as usable, so here it is the scene order that decides and not which
  // camera is newest.
  engine::Camera* second = MakeCamera({0, 10, -10});
  EXPECT_EQ(engine::Camera::main(), first);  // two in use: the first in scene order
  first->SetEnabled(false);
  EXPECT_EQ(engine::Camera::main(), second);
  // Here the component stays enabled and its object is switched off, the other way for a camera to
  // drop out.
  second->gameObject()->SetActive(false);
  EXPECT_EQ(engine::Camera::main(), nullptr);
  first->SetEnabled(true);
  EXPECT_EQ(engine::Camera::main(), first);
  engine::GameObject::Destroy(first->gameObject());  // gone for the rest of the frame already
  EXPECT_EQ(engine::Camera::main(), nullptr);
  second->gameObject()->SetActive(true);
  EXPECT_EQ(engine::Camera::main(), second);
  {
    // A camera on an object that is not in the scene is never the main one.
    engine::GameObject loose("Loose");
    auto* outside = loose.AddComponent<engine::Camera>();
    // With the scene's own camera off, the loose one is the sole candidate left; a null answer
    // shows that being enabled is not enough.
    second->SetEnabled(false);
    EXPECT_EQ(engine::Camera::main(), nullptr);
    second->SetEnabled(true);
    EXPECT_EQ(engine::Camera::main(), second);
    EXPECT_NE(outside, second);
  }
  // Asked again after the loose camera is gone, to show that its end didn't disturb the choice.
  EXPECT_EQ(engine::Camera::main(), second);
}

}  // namespace
