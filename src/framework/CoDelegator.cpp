/*
 * Registers both routine runners with the component registry, the second explicitly under its
 * qualified name.
 */
#include "framework/CoDelegator.h"

#include "engine/ComponentRegistry.h"

ZR_REGISTER_COMPONENT(CoDelegator)
namespace {
[[maybe_unused]] const bool kVuxaCoDelegator = engine::ComponentRegistry::Register(
    Vuxa::CoDelegator::kTypeName, [] { return std::make_unique<Vuxa::CoDelegator>(); });
}
