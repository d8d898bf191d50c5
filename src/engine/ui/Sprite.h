#pragma once
// A sprite asset as the UI sees it: the loaded resource plus its natural size in pixels.
// The sprite loader of the renderer produces these (or subclasses with the texture attached).
#include "engine/Resources.h"

namespace engine {

struct Sprite : Asset {
  float width = 0;
  float height = 0;
};

}  // namespace engine
