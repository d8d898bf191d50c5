#pragma once
// A clean engine with a city camera and helpers to add shapes, draw into an off-screen surface and
// read pixels back.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Shape.h"
#include "engine/ui/Screen.h"
#include "support/GameFixture.h"

namespace rendertest {

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

inline void PrintTo(const Rgb& c, std::ostream* os) { *os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")"; }

inline Rgb Hex(const char* hex) {
  const unsigned v = static_cast<unsigned>(std::stoul(std::string(hex).substr(1), nullptr, 16));
  return {static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255), static_cast<int>(v & 255)};
}

// The pixel of an ARGB8888 surface (flush the renderer first).
inline Rgb PixelAt(SDL_Surface* s, int x, int y) {
  const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
  const uint32_t v = reinterpret_cast<const uint32_t*>(row)[x];
  return {static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255), static_cast<int>(v & 255)};
}

inline int CountPixels(SDL_Surface* s, Rgb c) {
  int n = 0;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      if (PixelAt(s, x, y) == c) ++n;
  return n;
}

class RenderTest : public zrtest::EngineTest {
 protected:
  static constexpr int kW = 270, kH = 480;

  void SetUp() override {
    zrtest::EngineTest::SetUp();
    engine::Engine::Get().Reset();
    engine::Screen::Set(kW, kH);
  }
  void TearDown() override {
    engine::Engine::Get().Reset();
    engine::Screen::Set(1080, 1920);
    zrtest::EngineTest::TearDown();
  }

  // A perspective camera at `pos` looking with the given pitch and yaw (degrees).
  engine::Camera* MakeCamera(engine::Vec3 pos = {0, 20, -20}, engine::Vec3 euler = {45, 0, 0}, float fov = 40) {
    engine::GameObject* go = engine::GameObject::Create("CityCamera");
    go->transform().localPosition = pos;
    go->transform().localEulerAngles = euler;
    auto* cam = go->AddComponent<engine::Camera>();
    cam->fieldOfView = fov;
    return cam;
  }

  // An object with one Shape built from a template entry (the "type" may be left out).
  engine::GameObject* ShapeObject(const char* name, const std::string& entry, engine::Vec3 pos = {0, 0, 0},
                                  engine::GameObject* parent = nullptr) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform().localPosition = pos;
    AddShape(go, entry);
    return go;
  }
  static engine::Shape* AddShape(engine::GameObject* go, const std::string& entry) {
    auto* s = go->AddComponent<engine::Shape>();
    s->Deserialize(nlohmann::json::parse(entry));
    return s;
  }
};

}  // namespace rendertest
