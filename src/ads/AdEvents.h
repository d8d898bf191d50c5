#pragma once
// The occasions the game names when it asks the SDK for an advertisement (`TriggerAd`) or a
// reward offer (`TriggerExci`); the strings are the event names the SDK receives.
namespace AdEvent {

// TriggerAd
constexpr const char* randomTool = "randomTool";                      // x2 offer pressed
constexpr const char* randomTool_appear = "randomTool_appear";        // x2 or PP offer appears (no callbacks)
constexpr const char* doubleGold = "doubleGold";                      // double-gold button pressed
constexpr const char* offlineReward = "offlineReward";                // offline window's ad button
constexpr const char* offlineReward_appear = "offlineReward_appear";  // offline window opens (no callbacks)
constexpr const char* levelUp_plus = "levelUp_plus";                  // level-up window's ad button
constexpr const char* levelUp_close = "levelUp_close";                // level-up reward collected (no callbacks)
constexpr const char* signIn = "signIn";                              // sign-in button (success only)
constexpr const char* cashWithdraw = "cashWithdraw";                  // bank collect with the ad icon (success only)
constexpr const char* closeWindow = "closeWindow";                    // closing a window (no callbacks)
constexpr const char* rebatePopup_close = "rebatePopup_close";        // PP popup closed with -1
constexpr const char* cashPopup_close = "cashPopup_close";            // cash popup closed with -1

// TriggerExci
constexpr const char* FlyExci = "FlyExci";                      // balloon timer (delayed, with callback)
constexpr const char* randomPPTool = "randomPPTool";            // PP timer (with callback)
constexpr const char* levelUpClose = "levelUpClose";            // level-up window closed or collected
constexpr const char* trainLevelUp = "trainLevelUp";            // train upgrade bought
constexpr const char* stationLevelUp = "stationLevelUp";        // station upgrade bought
constexpr const char* facilitiesLevelUp = "facilitiesLevelUp";  // facility unlock tip closed
constexpr const char* decorateLevelUp = "decorateLevelUp";      // ornament unlock tip closed
constexpr const char* changeCountry = "changeCountry";          // current city changed

// Sent by TriggerExci itself with {"evTag": occasion + "_pp" or "_cash"} once an offer arrives.
constexpr const char* rebatePopup = "rebatePopup";

}  // namespace AdEvent
