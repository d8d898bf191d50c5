#include "framework/GameBoot.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/Engine.h"
#include "engine/Http.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "framework/BackKey.h"
#include "framework/KeyFocus.h"
#include "framework/Launch.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "framework/Singleton.h"
#include "framework/WindowFit.h"
#include "sdk/WebAd.h"

namespace {
BootOptions gOptions;
std::vector<void (*)(const BootOptions&)>& AfterLoad() {
  static std::vector<void (*)(const BootOptions&)> hooks;
  return hooks;
}
double WallSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/zanbury-rails";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/zanbury-rails";
  return "zanbury-rails-data";
}

void GameBoot::AddAfterLoad(void (*fn)(const BootOptions&)) { AfterLoad().push_back(fn); }

const BootOptions& GameBoot::Options() { return gOptions; }

bool GameBoot::Start(const BootOptions& options) {
  gOptions = options;
  auto& eng = engine::Engine::Get();
  if (!options.dataDir.empty()) {
    engine::log::OpenFile(options.dataDir);
    engine::Prefs().Open(options.dataDir + "/prefs.db");
  }
  engine::Prefs().SetDiskFullListener([] { Send::SendMsg(msg::SaveFailed{}); });
  engine::Random::Seed(options.seed);
  // The frame numbers start again with the run: a key kept for a frame of an earlier run must not
  // count in this one.
  engine::Input::Reset();
  // Write-behind runs on the wall clock: a change reaches the file within a second of real time,
  // however fast a headless run goes.
  eng.AddSystem(engine::FrameStage::EndOfFrame, [] { engine::Prefs().Tick(WallSeconds()); });
  BackKey::Install();
  KeyFocus::Install();
  WindowFit::Install();
  // Going to the background may be the last moment before the system ends the process, so the
  // last good copy is refreshed then too.
  eng.AddAppListener([](engine::AppEvent e) {
    if (e == engine::AppEvent::Background) engine::Prefs().Checkpoint();
    if (e == engine::AppEvent::Quit) engine::Prefs().Flush();
  });
  Launch::gmFromCommandLine = options.gm;
  Vuxa::WebAd::overrides = {options.webAdUrl, options.webAdTestUrl, options.webAdTestMode, options.webAdLoadInterval,
                            options.webAdMaxShowTimes};
  if (!eng.LoadScene(options.scene)) {
    engine::log::Error("cannot load the start-up scene " + options.scene + " from " +
                       engine::Resources::Root().string());
    return false;
  }
  for (auto fn : AfterLoad()) fn(options);
  return true;
}

void GameBoot::Quit() {
  engine::Engine::Get().RaiseAppEvent(engine::AppEvent::Quit);
  engine::Prefs().Flush();
  engine::log::Flush();
}

void GameBoot::Shutdown() {
  engine::Engine::Get().Reset();
  engine::Http::Get().Reset();
  singleton_detail::ResetAll();
  Vuxa::WebAd::overrides = {};
  gOptions = BootOptions{};
  engine::Prefs().Flush();
}
