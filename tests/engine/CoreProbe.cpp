/*
 * Registers both probe components, so that templates can create them by type name.
 */
#include "CoreProbe.h"

#include "engine/ComponentRegistry.h"

using coretest::LifecycleProbe;
using coretest::ValueProbe;
ZR_REGISTER_COMPONENT(LifecycleProbe)
ZR_REGISTER_COMPONENT(ValueProbe)
