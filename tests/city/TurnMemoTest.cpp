// A shown figure or car takes the angles a turn came to before (its own or another object's) when
// it is given the same turn under a parent turned the same; whatever changes the turn it is given
// or the rotation of its parents turns it afresh. Either way it stands exactly (to the bit) as an
// object placed from scratch next to it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "city/PeopleProxy.h"
#include "city/PointProxy.h"
#include "city/TurnMemo.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;

class TurnMemoTest : public zrtest::EngineTest {};

struct Scene {
  GameObject* top;
  GameObject* parent;
  GameObject* shown;
  GameObject* elsewhere;
};

// Places one object again and again, the way a figure or a car is placed, and from scratch.
struct Placer {
  std::string what;
  std::function<std::function<void(Vec3, float)>(GameObject*)> make;
  std::function<void(GameObject*, Vec3, float)> fresh;
};

// Placing the object under test, and any other object the same way (a placer of its own each).
struct Placing {
  std::function<void(Vec3, float)> place;
  std::function<void(GameObject*, Vec3, float)> placeOther;
};

struct Change {
  std::string what;
  std::function<void(Scene&, const Placing&)> make;
  float yaw = 40;
};

void ExpectSameBits(Vec3 a, Vec3 b) {
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.z, b.z);
}

TEST_F(TurnMemoTest, AShownObjectStandsAsOnePlacedFromScratchAfterAnyChange) {
  const std::vector<Placer> placers = {
      {"a figure",
       [](GameObject* go) {
         auto place = std::make_shared<PendingPlace>();
         return [place, go](Vec3 pos, float yaw) {
           place->Set(pos, yaw);
           place->ApplyTo(go, nullptr);
         };
       },
       [](GameObject* go, Vec3 pos, float yaw) { PlaceFigure(go, nullptr, pos, yaw); }},
      {"a car",
       [](GameObject* go) {
         auto car = std::make_shared<PointProxy>(go, 0, false);
         return [car](Vec3 pos, float yaw) { car->Move(pos, {10, yaw, 0}); };
       },
       [](GameObject* go, Vec3 pos, float yaw) {
         go->transform().SetPosition(pos);
         go->transform().SetEulerAngles({10, yaw, 0});
       }},
  };
  const std::vector<Change> changes = {
      {"straight on", [](Scene&, const Placing&) {}},
      {"a new heading", [](Scene&, const Placing&) {}, 41},
      {"back to a heading taken before", [](Scene&, const Placing& p) { p.place({3, 0, -3}, 41); }},
      {"a heading another object took under the same parent",
       [](Scene& s, const Placing& p) { p.placeOther(GameObject::Create("Other", s.parent), {1, 0, 1}, 41); }, 41},
      {"a heading another object took under a parent turned otherwise",
       [](Scene& s, const Placing& p) { p.placeOther(GameObject::Create("Other", s.elsewhere), {1, 0, 1}, 41); },
       41},
      {"turned by another hand",
       [](Scene& s, const Placing&) { s.shown->transform().localEulerAngles = {0, 5, 0}; }},
      {"its parent moved", [](Scene& s, const Placing&) { s.parent->transform().localPosition.x += 1; }},
      {"its parent turned", [](Scene& s, const Placing&) { s.parent->transform().localEulerAngles.y += 15; }},
      {"a grandparent turned", [](Scene& s, const Placing&) { s.top->transform().localEulerAngles.x += 20; }},
      {"moved to another parent", [](Scene& s, const Placing&) { s.shown->SetParent(s.elsewhere, false); }},
      {"its parent taken off its grandparent",
       [](Scene& s, const Placing&) { s.parent->SetParent(nullptr, false); }},
      {"taken off every parent", [](Scene& s, const Placing&) { s.shown->SetParent(nullptr, false); }},
  };
  for (const Placer& placer : placers)
    for (const Change& c : changes) {
      SCOPED_TRACE(placer.what + ", " + c.what);
      Scene s{GameObject::Create("Top"), nullptr, nullptr, GameObject::Create("Elsewhere")};
      s.parent = GameObject::Create("Parent", s.top);
      s.shown = GameObject::Create("Shown", s.parent);
      s.top->transform().localEulerAngles = {0, 10, 0};
      s.parent->transform().localPosition = {1, 2, 3};
      s.parent->transform().localEulerAngles = {0, 30, 0};
      s.elsewhere->transform().localEulerAngles = {0, -70, 0};
      TurnMemo<1>::Forget();
      TurnMemo<3>::Forget();
      auto place = placer.make(s.shown);
      place({3, 0, -2}, 40);
      std::vector<std::function<void(Vec3, float)>> others;
      c.make(s, {place, [&](GameObject* go, Vec3 pos, float yaw) {
                   others.push_back(placer.make(go));
                   others.back()(pos, yaw);
                 }});
      const Vec3 to{3, 0, -1};
      place(to, c.yaw);
      GameObject* twin = GameObject::Create("Twin", s.shown->parent());
      placer.fresh(twin, to, c.yaw);
      ExpectSameBits(s.shown->transform().localEulerAngles, twin->transform().localEulerAngles);
      ExpectSameBits(s.shown->transform().localPosition, twin->transform().localPosition);
      std::vector<GameObject*> roots;
      for (GameObject* go : {s.top, s.elsewhere, s.parent, s.shown, twin})
        if (!go->parent()) roots.push_back(go);
      for (GameObject* go : roots) GameObject::DestroyImmediate(go);
    }
}

// More headings than the table keeps (it grows, then starts again), each taken twice: every
// placement stands as one from scratch.
TEST_F(TurnMemoTest, HeadingsBeyondWhatTheTableKeepsStandAsFromScratch) {
  TurnMemo<1>::Forget();
  GameObject* parent = GameObject::Create("Parent");
  parent->transform().localEulerAngles = {0, 25, 0};
  GameObject* shown = GameObject::Create("Shown", parent);
  GameObject* twin = GameObject::Create("Twin", parent);
  PendingPlace place;
  int differing = 0;
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 40000; ++i) {
      const float yaw = static_cast<float>(i) * 0.009f - 180.0f;
      place.Set({1, 0, 2}, yaw);
      place.ApplyTo(shown, nullptr);
      PlaceFigure(twin, nullptr, {1, 0, 2}, yaw);
      const Vec3 a = shown->transform().localEulerAngles, b = twin->transform().localEulerAngles;
      differing += a.x != b.x || a.y != b.y || a.z != b.z;
    }
  EXPECT_EQ(differing, 0);
  GameObject::DestroyImmediate(parent);
}

}  // namespace
