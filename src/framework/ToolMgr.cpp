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
  std::shared_ptr<engine::Asset> sprite = pool ? pool->GetSprite(atlasName, spriteName)
                                               : LocalAssetMgr::Instance().Load_UISprite(atlasName, spriteName);
  if (!sprite) engine::log::Error("setsprite is null" + atlasName + "/" + spriteName);
  image->SetSprite(sprite);
  if (setNative) image->SetNativeSize();
}

engine::Color ToolMgr::HtmlToColor(const std::string& str) {
  // Only the bare digits: a colour written with '#' is not one of ours.
  engine::Color color;
  if ((!str.empty() && str.front() == '#') || !engine::ParseHexColor(str, color)) return engine::Color::Clear();
  return color;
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
