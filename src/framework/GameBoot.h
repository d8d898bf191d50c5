#pragma once
// Boots the game into the engine: opens the data directory (log and preference store), seeds the
// generator, wires the store's write-behind and flushes to the frame and the app events, and loads
// the start-up scene. The program and the whole-game tests share it.
#include <cstdint>
#include <optional>
#include <string>

struct BootOptions {
  std::string dataDir;  // empty: keep the store in memory (tests)
  uint64_t seed = 20261223u;
  bool gm = false;        // enables the administrator window
  bool autoplay = false;  // places the automatic player in the scene
  std::string scene = "scenes/main";
  // The web advertisement's server and limits; unset values keep the scene's settings (an empty
  // address there means the game's own loopback server).
  std::optional<std::string> webAdUrl;
  std::optional<std::string> webAdTestUrl;
  std::optional<bool> webAdTestMode;
  std::optional<float> webAdLoadInterval;
  std::optional<int> webAdMaxShowTimes;
  // The survey wall's API token and placement id (32 lowercase hexadecimal digits each); without
  // both the survey wall stays off. Secrets: never logged.
  std::string surveyApiToken;
  std::string surveyPlacement;
  // The operator's support address, named to a player whose withdrawal failed.
  std::string supportEmail = kDefaultSupportEmail;
  static constexpr const char* kDefaultSupportEmail = "support@zanburyrails.com";
};

class GameBoot {
 public:
  // Returns false when the start-up scene could not be loaded.
  static bool Start(const BootOptions& options);
  // Raises the quit event (the game stamps its times) and flushes the store.
  static void Quit();
  // Tears down the engine and every singleton, and forgets the options (tests).
  static void Shutdown();
  static const BootOptions& Options();
  // Hooks run after the start-up scene loaded (the automatic player registers here).
  static void AddAfterLoad(void (*fn)(const BootOptions&));
};

// Default data directory: $XDG_DATA_HOME/zanbury-rails, else ~/.local/share/zanbury-rails.
std::string DefaultDataDir();
