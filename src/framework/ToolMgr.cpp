#include "framework/ToolMgr.h"

#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/Random.h"
#include "framework/LocalAssetMgr.h"
#include "framework/ObjectPool.h"

void ToolMgr::SetSprite(engine::Image* image, const std::string& spriteName, const std::string& atlasName,
                        bool setNative) {
  if (!image) return;
  // The pool caches sprites; without one in the scene the loader is asked directly.
  ObjectPool* pool = ObjectPool::Instance.Get();
  std::shared_ptr<engine::Asset> sprite =
      pool ? pool->GetSprite(atlasName, spriteName) : LocalAssetMgr::Instance().Load_UISprite(atlasName, spriteName);
  if (!sprite) engine::log::Error("setsprite is null" + atlasName + "/" + spriteName);
  image->SetSprite(sprite);
  if (setNative) image->SetNativeSize();
}

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

engine::Color ToolMgr::HtmlToColor(const std::string& str) {
  if (str.size() != 6 && str.size() != 8) return engine::Color::Clear();
  float channels[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < str.size(); i += 2) {
    const int hi = HexDigit(str[i]);
    const int lo = HexDigit(str[i + 1]);
    if (hi < 0 || lo < 0) return engine::Color::Clear();
    channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

int ToolMgr::Range(int min, int max) { return engine::Random::Range(min, max); }

int ToolMgr::RangeWithMax(int min, int max) {
  if (max == std::numeric_limits<int>::max()) {
    // [min, INT_MAX] has no exclusive bound in int: draw [min - 1, INT_MAX) and shift by one.
    if (min == std::numeric_limits<int>::min()) return engine::Random::Range(min, max);
    return engine::Random::Range(min - 1, max) + 1;
  }
  return engine::Random::Range(min, max + 1);
}

bool ToolMgr::RangeTrueOrFalse() { return engine::Random::Range(0.0f, 1.0f) >= 0.5f; }

engine::Vec2 ToolMgr::GetCirclePoint(float m_Radius) {
  constexpr float kTwoPi = 6.2831854820251465f;
  const float r = engine::Random::Range(0.0f, m_Radius);
  const float angle = static_cast<float>(static_cast<double>(engine::Random::Range(0.0f, 1.0f)) * double{kTwoPi});
  const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
  const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
  return {r * c, r * s};
}
