#pragma once
// A clean engine with one portrait canvas and helpers that build widgets and tap at canvas points.
// The screen matches the reference canvas (1080 x 1920), so canvas (x, y) is window (x, 1920 - y).
#include <gtest/gtest.h>

#include <ostream>

#include "engine/Engine.h"
#include "engine/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "support/GameFixture.h"

// Readable failure messages for the geometry types.
namespace engine {
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "Rect{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}
inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Color& c, std::ostream* os) {
  *os << "Color{" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << "}";
}
}  // namespace engine

namespace uitest {

class UITest : public zrtest::EngineTest {
 protected:
  void SetUp() override {
    zrtest::EngineTest::SetUp();
    engine::Engine::Get().Reset();
    engine::PlatformWindow::onPointer = nullptr;
    engine::Screen::Set(1080, 1920);
    canvasGo = engine::GameObject::Create("Canvas");
    canvas = canvasGo->AddComponent<engine::Canvas>();
  }
  void TearDown() override {
    engine::Engine::Get().Reset();
    engine::PlatformWindow::onPointer = nullptr;
    engine::Screen::Set(1080, 1920);
    zrtest::EngineTest::TearDown();
  }

  // A rectangle with fixed anchors at the centre of its parent unless given.
  static engine::RectTransform* Place(engine::GameObject* go, engine::Vec2 pos, engine::Vec2 size,
                                      engine::Vec2 anchorMin = {0.5f, 0.5f}, engine::Vec2 anchorMax = {0.5f, 0.5f},
                                      engine::Vec2 pivot = {0.5f, 0.5f}) {
    auto* rt = engine::RectTransform::Ensure(go);
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(pos);
    return rt;
  }
  // An object with an Image covering a rectangle whose centre is at canvas point `centre`.
  engine::Image* Box(const char* name, engine::GameObject* parent, engine::Vec2 centre, engine::Vec2 size) {
    auto* go = engine::GameObject::Create(name, parent ? parent : canvasGo);
    Place(go, {0, 0}, size);
    // Place by canvas point: move the pivot to the wanted centre.
    engine::UIFrame pf = engine::RectTransform::FrameOf(go->parent());
    engine::Vec2 local = pf.ToLocal(centre);
    go->transform().localPosition = {local.x, local.y, 0};
    return go->AddComponent<engine::Image>();
  }
  engine::Button* ButtonBox(const char* name, engine::GameObject* parent, engine::Vec2 centre, engine::Vec2 size) {
    return Box(name, parent, centre, size)->gameObject()->AddComponent<engine::Button>();
  }

  static engine::EventSystem& ES() { return engine::EventSystem::Get(); }
  // Pointer events at canvas points.
  static void Down(engine::Vec2 c) { ES().Pointer(2, c.x, 1920 - c.y); }
  static void Up(engine::Vec2 c) { ES().Pointer(3, c.x, 1920 - c.y); }
  static void DragTo(engine::Vec2 c) { ES().Pointer(5, c.x, 1920 - c.y); }
  static void Tap(engine::Vec2 c) {
    Down(c);
    Up(c);
  }
  static engine::GameObject* At(engine::Vec2 c) { return ES().ObjectAt(c.x, 1920 - c.y); }

  engine::GameObject* canvasGo = nullptr;
  engine::Canvas* canvas = nullptr;
};

}  // namespace uitest
