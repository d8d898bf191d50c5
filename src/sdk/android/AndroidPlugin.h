#pragma once
// The Android back-end of the SDK channel: calls the plug-in's static Java method
// com.vek.sdk.VEKHostPlugin.sendMessage(callId, api, params) through JNI, and takes its answers
// from the Java side (GameBridge.nativeSendMessage(target, method, message)) onto the engine's
// main-thread queue. Compiled only in an Android build.
#include <memory>

#include "engine/NativeBridge.h"

namespace Vuxa {

// None when the Java VM or the plug-in's class is not there.
std::unique_ptr<engine::NativePlugin> MakeAndroidPlugin();

}  // namespace Vuxa
