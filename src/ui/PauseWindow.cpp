/*
 * Registers the window's component type and does nothing beyond that.
 */
#include "ui/PauseWindow.h"

#include "engine/ComponentRegistry.h"

ZR_REGISTER_COMPONENT(PauseWindow)
