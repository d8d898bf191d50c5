/*
 * Registers the window as a component and adds nothing else.
 */
#include "ui/GameOverWindow.h"

#include "engine/ComponentRegistry.h"

ZR_REGISTER_COMPONENT(GameOverWindow)
