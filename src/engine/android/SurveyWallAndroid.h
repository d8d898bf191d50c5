#pragma once
// The Android back-end of the survey wall (compiled only in an Android build). The survey SDK is
// wrapped by the Java class com.zanbury.rails.SurveyWallBridge:
//   static void configure(String apiToken)
//   static void setUserIdentifier(String userIdentifier)
//   static void initPlacement(String placementId)
//   static void showSurveyWall(String placementId)     // the wall of a placement it reported ready
// and it reports the SDK's events through its native methods (any thread):
//   nativeAttach()                                       // from its static initialiser
//   nativeOnPlacementReady(String id, int code, boolean hasSurvey)
//   nativeOnOpened(String id, int code, boolean hasSurvey)
//   nativeOnDismissed(String id, int code, boolean hasSurvey)
//   nativeOnReward(int amount, String currency)
// nativeAttach runs on a Java thread that sees the application's classes, so the library keeps the
// VM and the class from there instead of looking the class up on a thread of its own.
#include <memory>

#include "engine/SurveyWall.h"

namespace engine {

// None until SurveyWallBridge has attached.
std::unique_ptr<SurveyWallBackend> MakeAndroidSurveyWall();

}  // namespace engine
