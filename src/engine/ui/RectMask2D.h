#pragma once
// Clips drawing and hit tests of everything below to this object's rectangle.
#include "engine/Object.h"

namespace engine {

class RectMask2D : public Component {
  ZR_COMPONENT(RectMask2D)
};

}  // namespace engine
