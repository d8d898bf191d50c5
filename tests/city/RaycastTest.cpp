// Ray casts against box colliders, the camera's screen-to-world mapping, and taps on stations.
#include "city/CameraProxy.h"
#include "city/CityFixture.h"
#include "city/SceneCtrl.h"
#include "economy/StationMgr.h"
#include "engine/Camera.h"
#include "engine/Physics.h"
#include "engine/ui/PointerEvents.h"
#include "framework/LocalSave.h"

namespace citytest {
namespace {

using engine::BoxCollider;
using engine::GameObject;
using engine::LayerMask;
using engine::Physics;
using engine::Vec3;

// Shared helper for casts in an otherwise hand-built scene; the tap tests further down use the
// booted city instead.
class RaycastTest : public zrtest::EngineTest {
 protected:
  // The collider is centred on `pos`, so with the default size its near face lies 1 unit closer: a
  // box at z 10 is met at distance 9.
  BoxCollider* Box(Vec3 pos, int layer = LayerMask::kRay, Vec3 size = {2, 2, 2}) {
    GameObject* go = GameObject::Create("Box");
    go->layer = layer;
    go->transform().localPosition = pos;
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    return box;
  }
};

TEST_F(RaycastTest, NamedLayers) {
  EXPECT_EQ(LayerMask::NameToLayer("Ray"), 8);
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  // An unknown name gives index -1 but an empty mask. Build masks with GetMask and not by shifting
  // the index, since a shift by a negative count is undefined.
  EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
  EXPECT_EQ(LayerMask::GetMask("Ray"), 1u << 8);
  EXPECT_EQ(LayerMask::GetMask("Nope"), 0u);
}

// `distance` runs from the ray's origin to the near face and is compared only when `hit` is true;
// the misses carry 0 as filler.
struct RayCase {
  const char* what;
  Vec3 boxAt;
  int layer;
  uint32_t mask;
  bool hit;
  float distance;
};

class RayCaseTest : public RaycastTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayCaseTest, CastsAlongPlusZ) {
  const RayCase c = GetParam();
  Box(c.boxAt, c.layer);
  auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 500, c.mask);
  // This has to be an ASSERT on the whole optional: a mismatch ends the case before the distance
  // of a wrong hit is compared.
  ASSERT_EQ(hit.has_value(), c.hit) << c.what;
  if (hit) {
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.what;
  }
}

// Each box reaches 1 unit from its centre. At z 500.5 the centre is past the limit of 500 but the
// face at 499.5 still counts, while at z 502 the face is at 501 and misses. At x 3 the box spans x
// 2 to 4, so a ray along x 0 passes it. At z 0.5 it spans -0.5 to 1.5 and holds the origin, which
// gives distance 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, RayCaseTest,
    ::testing::Values(RayCase{"near", {0, 0, 10}, 8, LayerMask::GetMask("Ray"), true, 9},
                      RayCase{"face just inside the limit", {0, 0, 500.5f}, 8, LayerMask::GetMask("Ray"), true, 499.5f},
                      RayCase{"beyond 500 units", {0, 0, 502}, 8, LayerMask::GetMask("Ray"), false, 0},
                      RayCase{"another layer", {0, 0, 10}, 0, LayerMask::GetMask("Ray"), false, 0},
                      RayCase{"any layer", {0, 0, 10}, 0, LayerMask::kAll, true, 9},
                      RayCase{"behind the origin", {0, 0, -10}, 8, LayerMask::kAll, false, 0},
                      RayCase{"beside the ray", {3, 0, 10}, 8, LayerMask::kAll, false, 0},
                      RayCase{"origin inside", {0, 0, 0.5f}, 8, LayerMask::kAll, true, 0}));

// The farther box is made first, so returning the first collider found would fail. The direction
// has length 5, yet the hit point must still be on the near face, 20 - 1 = 19.
TEST_F(RaycastTest, TheNearestColliderWins) {
  Box({0, 0, 30});
  BoxCollider* near = Box({0, 0, 20});
  auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 5}, 500);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, near);
  EXPECT_NEAR(hit->point.z, 19, 1e-3f);
}

// Each miss comes from one change that is undone before the next. The last cast hits, which proves
// the box was in reach all along and the misses had no other cause.
TEST_F(RaycastTest, InactiveDisabledAndDegenerateCastsHitNothing) {
  BoxCollider* box = Box({0, 0, 10});
  box->gameObject()->SetActive(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 500));
  box->gameObject()->SetActive(true);
  box->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 500));
  box->SetEnabled(true);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 500));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 0));
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 500));
}

TEST_F(RaycastTest, TurnedAndScaledBoxes) {
  BoxCollider* box = Box({0, 0, 10}, 8, {1, 1, 10});  // long along its own z
  box->transform().localEulerAngles = {0, 90, 0};     // now long along world x
  auto hit = Physics::Raycast({4, 0, 0}, {0, 0, 1}, 500);
  EXPECT_TRUE(hit);
  box->transform().localEulerAngles = {0, 0, 0};
  EXPECT_FALSE(Physics::Raycast({4, 0, 0}, {0, 0, 1}, 500));
  box->transform().localScale = {10, 1, 1};
  EXPECT_TRUE(Physics::Raycast({4, 0, 0}, {0, 0, 1}, 500));
}

// The camera is 10 units up, so depth 10 lands on the plane y 0. Screen y grows upward: pixel row
// 2000 is the top edge, which for a camera looking down points to world +z.
TEST_F(RaycastTest, TheCameraMapsScreenPointsToDepthsInFrontOfIt) {
  GameObject* go = GameObject::Create("Cam");
  go->transform().localPosition = {0, 10, 0};
  go->transform().localEulerAngles = {90, 0, 0};  // looking straight down
  auto* cam = go->AddComponent<engine::Camera>();
  cam->pixelWidth = 1000;
  cam->pixelHeight = 2000;
  cam->fieldOfView = 90;
  const Vec3 centre = cam->ScreenPointToWorld(500, 1000, 10);
  EXPECT_NEAR(centre.x, 0, 1e-4f);
  EXPECT_NEAR(centre.y, 0, 1e-4f);
  EXPECT_NEAR(centre.z, 0, 1e-4f);
  const Vec3 top = cam->ScreenPointToWorld(500, 2000, 10);  // tan 45° × 10 ahead of the view's up
  EXPECT_NEAR(top.z, 10, 1e-3f);
  const Vec3 right = cam->ScreenPointToWorld(1000, 1000, 10);
  EXPECT_NEAR(right.x, 5, 1e-3f);  // half the height times the aspect 0.5
  // The inverse of the step above: the world point at x 5 returns to the right edge, and z carries
  // the depth, not a pixel.
  const Vec3 back = cam->WorldToScreenPoint({5, 0, 0});
  EXPECT_NEAR(back.x, 1000, 0.5f);
  EXPECT_NEAR(back.y, 1000, 0.5f);
  EXPECT_NEAR(back.z, 10, 1e-3f);
}

// Taps on the booted city: the city camera of the start-up scene and a station collider.
// Test stations stand outside the town so that the city's own colliders never get in the way.
constexpr Vec3 kSpot{60, 0, 60};

class StationTapTest : public CityTest {
 protected:
  // The base SetUp has to run first, since the camera is read from the proxy of the booted city.
  // The recorder starts listening after it.
  void SetUp() override {
    CityTest::SetUp();
    rec.Listen({SendType::HideStationTip});
    cam = CameraProxy::Instance()->m_camera.Get();
    ASSERT_NE(cam, nullptr);
    ASSERT_EQ(cam->gameObject()->name, "CityCamera");
  }
  // Tag and layer are parameters because a tap needs both to be right. The box reaches 1 unit
  // above `pos`, so the point 0.5 above it that the tests tap lies inside.
  GameObject* Station(Vec3 pos, const char* tag = "Station", int layer = LayerMask::kRay) {
    GameObject* go = GameObject::Create("StationCollider");
    go->tag = tag;
    go->layer = layer;
    go->transform().localPosition = pos;
    go->AddComponent<BoxCollider>()->size = {2, 2, 3};
    return go;
  }
  Vec3 Screen(Vec3 world) const {
    const Vec3 p = cam->WorldToScreenPoint(world);
    return {p.x, p.y, 0};
  }
  // A press on the city view, as the main window sends it.
  void Tap(Vec3 world) {
    // The message holds a pointer to this local event, so it is valid only while SendMsg runs; a
    // handler must not keep it.
    const Vec3 p = Screen(world);
    engine::PointerEventData e;
    e.position = {p.x, p.y};
    Send::SendMsg(msg::CtrlDown{&e});
  }
  // Asks the proxy directly, without a CtrlDown message, so it checks the ray apart from what a
  // press sets off.
  bool Hits(Vec3 world) { return CameraProxy::Instance()->ShotRay(Screen(world)); }
  engine::Camera* cam = nullptr;
};

TEST_F(StationTapTest, ATapOnAStationAsksForTheStationWindow) {
  Station(kSpot);
  EXPECT_TRUE(Hits(kSpot + Vec3{0, 0.5f, 0}));
  Tap(kSpot + Vec3{0, 0.5f, 0});
  const Vec3 p = Screen(kSpot + Vec3{0, 0.5f, 0});
  EXPECT_FLOAT_EQ(CameraProxy::Instance()->ctrlDownPos.x, p.x);
  EXPECT_FLOAT_EQ(CameraProxy::Instance()->ctrlDownPos.y, p.y);
  EXPECT_EQ(rec.Count(SendType::HideStationTip), 0);  // the hint was not showing
  EXPECT_FALSE(StationMgr::Instance().StationTip());
}

// The first tap hides the hint and leaves the saved flag set; the second must send nothing, so the
// count stays at 1.
TEST_F(StationTapTest, ATapDismissesAShowingHintForGood) {
  Station(kSpot);
  StationMgr::Instance().ShowStationTip(true);
  Tap(kSpot + Vec3{0, 0.5f, 0});
  EXPECT_EQ(rec.Count(SendType::HideStationTip), 1);
  EXPECT_TRUE(LocalSave::GetBool(StationMgr::STATION_TIP_KEY, false));
  Tap(kSpot + Vec3{0, 0.5f, 0});
  EXPECT_EQ(rec.Count(SendType::HideStationTip), 1);
}

TEST_F(StationTapTest, TheShippedStationsOfTheCurrentCityCanBeTapped) {
  SceneGo* city = SceneCtrl::Instance()->GetSceneGo(1);
  ASSERT_NE(city, nullptr);
  GameObject* collider = city->scene->Find("Track/Track_1/Station_1/Collider");
  ASSERT_NE(collider, nullptr);
  EXPECT_TRUE(Hits(collider->transform().position()));
  GameObject* hidden = city->scene->Find("Track/Track_2/Station_1/Collider");  // another road level
  ASSERT_NE(hidden, nullptr);
  // Colliders on inactive objects are skipped by the ray cast, so being inactive is what keeps
  // this station from being tapped.
  ASSERT_FALSE(hidden->activeInHierarchy());
}

TEST_F(StationTapTest, TapsThatHitNoStation) {
  Station({-60, 0, 60}, "Untagged");                      // not a station
  Station({60, 0, -60}, "Station", LayerMask::kDefault);  // not on the tap layer
  const Vec3 camPos = cam->transform().position();
  const Vec3 ahead = cam->transform().forward();
  // At 520 units even the nearest corner, about 2 units from the centre, is still well past the
  // limit.
  Station(camPos + ahead * 520.0f);  // beyond 500 units
  // The hint must be showing here, otherwise the count below would stay 0 even if one of the taps
  // did hit a station.
  StationMgr::Instance().ShowStationTip(true);
  // In order: wrong tag, wrong layer, too far, and bare ground with no station at all.
  for (Vec3 w : {Vec3{-60, 0.5f, 60}, Vec3{60, 0.5f, -60}, camPos + ahead * 520.0f, Vec3{-60, 0, -60}}) {
    EXPECT_FALSE(Hits(w));
    Tap(w);
  }
  EXPECT_EQ(rec.Count(SendType::HideStationTip), 0);
}

TEST_F(StationTapTest, APressWithoutItsEventIsIgnored) {
  Station(kSpot);
  StationMgr::Instance().ShowStationTip(true);
  Send::SendMsg(msg::CtrlDown{nullptr});  // no event: ignored
  EXPECT_EQ(rec.Count(SendType::HideStationTip), 0);
  // This tap still dismisses the hint, which shows that the press without an event did not use it
  // up.
  Tap(kSpot + Vec3{0, 0.5f, 0});
  EXPECT_EQ(rec.Count(SendType::HideStationTip), 1);
}

}  // namespace
}  // namespace citytest
