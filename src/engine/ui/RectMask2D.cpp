/*
 * Registers RectMask2D, which declares no fields of its own.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/ComponentRegistry.h"

namespace engine {

ZR_REGISTER_COMPONENT(RectMask2D)

}  // namespace engine
