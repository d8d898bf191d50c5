// zanbury-rails: the program. Parses the command line, picks the back-ends and runs the loop.
#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <signal.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cctype>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <thread>

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/PrivateFiles.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/WindowPlacement.h"
#include "engine/ui/EventSystem.h"
#include "framework/ConfigFile.h"
#include "framework/GameBoot.h"
#include "framework/Launch.h"
#include "framework/StateReport.h"
#include "engine/Http.h"
#include "sdk/SDKSimulator.h"
#include "sdk/SimuExchange.h"

namespace {

// Exit status besides 0 (and 1 for a start-up scene that cannot load).
constexpr int kExitDataDirInUse = 3;
constexpr int kExitProgressLost = 4;

struct Options {
  bool headless = false;
  bool realtime = false;
  double runSeconds = 0;
  std::string seedText;
  uint64_t seed = 20261223u;
  std::string dataDir;
  bool autoplay = false;
  std::string screenshot;
  double screenshotAt = 0;
  std::string stateJson;
  std::string config;
  bool gm = false;
  bool debugPrefWriter = false;
  std::string windowSize;  // "WxH"; empty: the remembered or the default size
  std::string assets;
  std::string logLevel;
};

// ---- The command line's checks. A value the game cannot honour ends the program with status 2
// before anything starts, with a line that names the option and says what it takes.

constexpr int kUsageError = 2;

// A seed the settings file can hold as well: its whole numbers end at 2^63 - 1.
std::optional<uint64_t> ParseSeed(const std::string& text) {
  uint64_t v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc() || ptr != end || v > uint64_t(std::numeric_limits<int64_t>::max()))
    return std::nullopt;
  return v;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The first thing wrong with the options given, or nothing.
std::optional<std::string> CheckOptions(const CLI::App& app, Options& o) {
  namespace fs = std::filesystem;
  auto given = [&](const char* flag) { return app.count(flag) > 0; };
  std::error_code ec;
  if (given("--run-seconds") && !(std::isfinite(o.runSeconds) && o.runSeconds > 0))
    return fmt::format("--run-seconds: {} is not a number of seconds above 0", o.runSeconds);
  if (given("--screenshot-at") && !(std::isfinite(o.screenshotAt) && o.screenshotAt >= 0))
    return fmt::format("--screenshot-at: {} is not a game second of 0 or more", o.screenshotAt);
  if (given("--seed")) {
    auto seed = ParseSeed(o.seedText);
    if (!seed)
      return fmt::format("--seed: {} is not a whole number from 0 to {}", o.seedText,
                         std::numeric_limits<int64_t>::max());
    o.seed = *seed;
  }
  if (given("--data-dir")) {
    if (o.dataDir.empty()) return std::string("--data-dir: the folder name is empty");
    if (fs::exists(o.dataDir, ec) && !fs::is_directory(o.dataDir, ec))
      return fmt::format("--data-dir: {} is not a folder", o.dataDir);
  }
  if (given("--config")) {
    if (o.config.empty()) return std::string("--config: the file name is empty");
    if (fs::is_directory(o.config, ec)) return fmt::format("--config: {} is a folder, not a settings file", o.config);
    if (!fs::exists(o.config, ec)) return fmt::format("--config: {} does not exist", o.config);
    if (!std::ifstream(o.config)) return fmt::format("--config: {} cannot be read", o.config);
  }
  if (given("--screenshot") && Lower(fs::path(o.screenshot).extension().string()) != ".png")
    return fmt::format("--screenshot: {} does not end in .png (the screenshot is a PNG file)", o.screenshot);
  if (given("--state-json") && o.stateJson.empty()) return std::string("--state-json: the file name is empty");
  if (given("--log-level") && !engine::log::ParseLevel(o.logLevel))
    return fmt::format("--log-level: {} is not one of info, warn, error", o.logLevel);
  if (given("--assets") && !fs::is_directory(o.assets, ec))
    return fmt::format("--assets: {} is not a folder", o.assets);
  return std::nullopt;
}

// ---- Where the assets are: --assets, else the first folder of the usual places that holds them.

std::filesystem::path ProgramDir(const char* argv0) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) self = std::filesystem::absolute(argv0, ec);
  return self.parent_path();
}

bool PickAssetRoot(const Options& o, const char* argv0) {
  if (!o.assets.empty()) {
    engine::Resources::SetRoot(std::filesystem::absolute(o.assets));
  } else {
    const auto candidates = engine::Resources::RootCandidates(ProgramDir(argv0));
    auto root = engine::Resources::FindRoot(candidates);
    if (!root) {
      std::string looked;
      for (const auto& c : candidates) looked += (looked.empty() ? "" : ", ") + c.string();
      engine::log::Error("cannot find the game's assets (looked in " + looked + "); name their folder with --assets");
      return false;
    }
    engine::Resources::SetRoot(*root);
  }
  return true;
}

// ---- SIGTERM and SIGINT end the run the way closing the window does: the loop stops, the quit
// event stamps the game's times, the store flushes and the snapshot is written. A second signal
// ends the program at once.

volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void OnStopSignal(int sig) { gStopSignal = sig; }

void CatchStopSignals() {
  struct sigaction sa {};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
}

bool HasDisplay() {
  const char* d = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (d && *d) || (w && *w);
}

bool WriteStateJson(const std::string& file) {
  if (file.empty()) return true;
  std::ofstream out(file, std::ios::trunc);
  if (out) out << StateReport::Build().dump(2) << "\n";
  if (!out.flush()) {
    engine::log::Error("cannot write the state snapshot to " + file);
    return false;
  }
  return true;
}

// Debug aid for the kill-safety check: a counter the store must keep across a SIGKILL, and a total
// that goes on from the saved one, so runs on one data directory show any loss of earlier progress.
void DebugPrefWriter() {
  static int written = 0;
  static const int savedTotal = engine::Prefs().GetInt("debug_total").value_or(0);
  int due = static_cast<int>(engine::Time::realtimeSinceStartup / 0.1);
  while (written < due) {
    ++written;
    auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
    engine::Prefs().SetInt("debug_counter", written);
    engine::Prefs().SetInt("debug_total", savedTotal + written);
    engine::Prefs().SetString("debug_stamp_" + std::to_string(written), std::to_string(now));
  }
}

// The screenshot is due at the given game second, or (without one) once start-up has finished and
// the main window has had half a second to open.
bool ScreenshotDue(const Options& o, double& startedAt) {
  if (o.screenshotAt > 0) return engine::Time::time + 1e-9 >= o.screenshotAt;
  if (startedAt < 0 && Launch::HasInstance() && Launch::Instance()->init) startedAt = engine::Time::time;
  return startedAt >= 0 && engine::Time::time + 1e-9 >= startedAt + 0.5;
}

// --window-size takes "WxH", each side 1 to 16384 pixels.
CLI::Validator WindowSizeCheck() {
  return CLI::Validator(
      [](std::string& v) -> std::string {
        return engine::window_placement::ParseSize(v) ? "" : "expected WxH, for example 1280x720, not " + v;
      },
      "WxH");
}

// Keys, wheel and typed text from the window reach both the game's key state and the UI.
void WireWindowInput() {
  engine::EventSystem::Get();  // takes the window's pointer events for the UI
  engine::PlatformWindow::onKey = [](int key) {
    engine::Input::KeyDown(key);
    if (engine::EventSystem* es = engine::EventSystem::current()) es->Key(key);
  };
  engine::PlatformWindow::onWheel = [](float x, float y, float dx, float dy) {
    if (engine::EventSystem* es = engine::EventSystem::current()) es->Wheel(x, y, dx, dy);
  };
  engine::PlatformWindow::onText = [](const char* utf8) {
    if (engine::EventSystem* es = engine::EventSystem::current()) es->TextInput(utf8);
  };
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  CLI::App app{"Zanbury Rails — an idle city-transit tycoon"};
  app.add_flag("--headless", o.headless, "run without a display or audio device");
  app.add_flag("--realtime", o.realtime, "pace a headless run to the wall clock");
  app.add_option("--run-seconds", o.runSeconds, "end cleanly after S seconds of game time (above 0)");
  app.add_option("--seed", o.seedText, "seed of the random generator (0 to 2^63-1)");
  app.add_option("--data-dir", o.dataDir, "where the saved state and the log live");
  app.add_flag("--autoplay", o.autoplay, "let the automatic player play");
  app.add_option("--screenshot", o.screenshot, "render one frame to this PNG file");
  app.add_option("--screenshot-at", o.screenshotAt, "game second at which the screenshot is taken");
  app.add_option("--state-json", o.stateJson, "write a JSON snapshot of the player's record at exit");
  app.add_option("--config", o.config, "settings file (TOML)");
  app.add_flag("--gm", o.gm, "enable the administrator window");
  app.add_option("--assets", o.assets, "the folder of the game's assets (found beside the program otherwise)");
  app.add_option("--log-level", o.logLevel, "what the console shows: info, warn (the default) or error");
  app.add_flag("--debug-pref-writer", o.debugPrefWriter, "debug: write a counter to the store every 0.1 s")->group("");
  // The window's size, and a headless screenshot's.
  app.add_option("--window-size", o.windowSize, "size of the window and of a headless screenshot, WxH")
      ->check(WindowSizeCheck());
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return kUsageError;
  }
  if (auto wrong = CheckOptions(app, o)) {
    std::fprintf(stderr, "zanbury-rails: %s\n", wrong->c_str());
    return kUsageError;
  }
  CatchStopSignals();
  engine::log::SetStderrLevel(engine::log::ParseLevel(o.logLevel).value_or(engine::LogLevel::Warn));

  // The settings file fills in what the command line left out.
  ConfigSettings config;
  if (!o.config.empty()) {
    config = ConfigFile::Load(o.config);
    if (config.logLevel && o.logLevel.empty()) engine::log::SetStderrLevel(*config.logLevel);
    auto given = [&](const char* flag) { return app.count(flag) > 0; };
    if (config.seed && !given("--seed")) o.seed = *config.seed;
    if (config.dataDir && !given("--data-dir")) o.dataDir = *config.dataDir;
    if (config.gm && !given("--gm")) o.gm = *config.gm;
    if (config.autoplay && !given("--autoplay")) o.autoplay = *config.autoplay;
  }

  if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
  bool windowed = !o.headless && HasDisplay();
  if (!windowed && o.runSeconds <= 0 && !o.headless) {
    // No display: play a headless run that reports its progress instead of doing nothing.
    std::printf("no display found: running headless\n");
    o.headless = true;
  }

  // One game per save: a second one on the same data directory would merge the two saves key by key.
  engine::DataDirLock dataLock;
  if (std::string why; !dataLock.Acquire(o.dataDir, &why)) {
    engine::log::Error(why);
    return kExitDataDirInUse;
  }

  BootOptions boot;
  boot.dataDir = o.dataDir;
  boot.seed = o.seed;
  boot.gm = o.gm;
  boot.autoplay = o.autoplay;
  boot.webAdUrl = config.webAdUrl;
  boot.webAdTestUrl = config.webAdTestUrl;
  boot.webAdTestMode = config.webAdTestMode;
  if (config.webAdLoadInterval) boot.webAdLoadInterval = static_cast<float>(*config.webAdLoadInterval);
  boot.webAdMaxShowTimes = config.webAdMaxShowTimes;
  boot.surveyApiToken = config.surveyApiToken.value_or("");
  boot.surveyPlacement = config.surveyPlacement.value_or("");
  if (config.sdkSupportEmail) boot.supportEmail = *config.sdkSupportEmail;
  if (!PickAssetRoot(o, argv[0])) return 1;
  if (!GameBoot::Start(boot)) return 1;
  engine::log::Info("assets: " + engine::Resources::Root().string());
  if (config.sdkAnswerDelay) Vuxa::SDKSimulator::SetDelay(*config.sdkAnswerDelay);
  if (config.sdkExchangeSettleSeconds) Vuxa::SimuExchange::SetSettleSeconds(*config.sdkExchangeSettleSeconds);
  if (config.sdkExchangeFailPercent) Vuxa::SimuExchange::SetFailPercent(*config.sdkExchangeFailPercent);
  auto& eng = engine::Engine::Get();
  if (o.debugPrefWriter) eng.AddSystem(engine::FrameStage::EndOfFrame, DebugPrefWriter);

  // Without --window-size the window opens as the player left it (or portrait and large); a
  // headless screenshot has the reference canvas's size.
  const auto asked = engine::window_placement::ParseSize(o.windowSize);
  engine::PlatformWindow window;
  if (windowed && !window.Open("Zanbury Rails", asked ? asked->width : 0, asked ? asked->height : 0, false)) {
    engine::log::Warn("no window could be opened: running headless");
    windowed = false;
  }
  // Sound plays only in a window; headless runs and tests stay silent.
  if (windowed) engine::Audio::Open();
  // A headless run as fast as it goes waits for each HTTP answer, so a seeded run repeats.
  engine::Http::Get().lockstep = !windowed && !o.realtime;
  // Its calendar clock, too, goes with the run's time from the moment it starts: a minute of play
  // is a minute of the calendar however fast the machine runs it (the cash-out settles a minute of
  // play after a redemption, the sign-in days turn with the play), so a seeded run repeats.
  const bool playClock = !windowed && !o.realtime;
  const int64_t clockStart = engine::Clock::NowMs();
  double playedSeconds = 0;
  if (playClock) engine::Clock::SetFixedMs(clockStart);

  // The window draws every frame; a headless run draws only its screenshot, on the reference canvas
  // size, through the off-screen video driver (or a plain surface when that driver is missing).
  std::unique_ptr<engine::Renderer> renderer;
  engine::PlatformWindow shotWindow;
  std::unique_ptr<engine::SurfaceTarget> shotSurface;
  if (windowed) {
    WireWindowInput();
    renderer = std::make_unique<engine::Renderer>(window.renderer());
    renderer->Attach();
  } else if (!o.screenshot.empty()) {
    const int shotW = asked ? asked->width : 1080, shotH = asked ? asked->height : 1920;
    if (shotWindow.Open("Zanbury Rails", shotW, shotH, true)) {
      renderer = std::make_unique<engine::Renderer>(shotWindow.renderer());
    } else {
      shotSurface = std::make_unique<engine::SurfaceTarget>(shotW, shotH);
      if (shotSurface->ok()) renderer = std::make_unique<engine::Renderer>(*shotSurface);
    }
  }
  bool shotTaken = o.screenshot.empty();
  bool shotSaved = shotTaken;
  double startedAt = -1;
  auto takeScreenshot = [&] {
    shotTaken = true;
    if (!renderer) {
      engine::log::Error("screenshot: nothing to draw with");
      return;
    }
    if (!windowed) renderer->DrawFrame();
    shotSaved = renderer->SaveScreenshot(o.screenshot);
    if (!shotSaved) engine::log::Error("cannot write the screenshot to " + o.screenshot);
  };

  using clock = std::chrono::steady_clock;
  const double frame = 1.0 / 60.0;
  const double headlessFrame = 1.0 / 30.0;
  double nextReport = 0;
  const double reportEvery = o.runSeconds > 0 ? o.runSeconds / 20.0 : 60.0;
  auto last = clock::now();
  bool running = true;
  std::printf("Zanbury Rails started (%s, seed %llu, data %s)\n", windowed ? "windowed" : "headless",
              static_cast<unsigned long long>(o.seed), o.dataDir.c_str());
  std::fflush(stdout);
  while (running) {
    if (windowed) {
      if (!window.PumpEvents()) running = false;
      engine::window_placement::Remember(window.placement());
    }
    double dt;
    if (windowed || o.realtime) {
      auto now = clock::now();
      dt = std::chrono::duration<double>(now - last).count();
      last = now;
      double target = windowed ? frame : headlessFrame;
      if (dt < target) {
        std::this_thread::sleep_for(std::chrono::duration<double>(target - dt));
        auto after = clock::now();
        dt += std::chrono::duration<double>(after - last).count();
        last = after;
      }
    } else {
      dt = headlessFrame;
      if (o.runSeconds > 0 && engine::Time::timeScale > 0) {
        double left = (o.runSeconds - engine::Time::time) / engine::Time::timeScale;
        if (left < dt) dt = left > 0 ? left : 0;
      }
    }
    eng.Frame(dt);
    if (playClock) {
      playedSeconds += dt;
      engine::Clock::SetFixedMs(clockStart + static_cast<int64_t>(std::llround(playedSeconds * 1000.0)));
    }
    if (!shotTaken && ScreenshotDue(o, startedAt)) {
      takeScreenshot();
      if (o.runSeconds <= 0) running = false;
    }
    if (windowed) window.Present();
    if (!windowed && engine::Time::time + 1e-9 >= nextReport) {
      std::printf("[%7.1fs] %s\n", engine::Time::time, StateReport::ProgressLine().c_str());
      std::fflush(stdout);
      nextReport += reportEvery;
    }
    if (o.runSeconds > 0 && engine::Time::time + 1e-9 >= o.runSeconds) running = false;
    if (eng.quitRequested() || gStopSignal) running = false;
    if (!windowed && o.runSeconds <= 0 && engine::Time::time >= 3600) running = false;  // a bounded default run
  }
  if (!shotTaken) {
    engine::log::Warn("the run ended before the screenshot was due; taking it now");
    takeScreenshot();
  }
  renderer.reset();
  // The event system goes with the window, while everything it points at still exists.
  if (engine::EventSystem* es = engine::EventSystem::current()) engine::GameObject::DestroyImmediate(es->gameObject());
  GameBoot::Quit();
  if (engine::Audio::IsOpen()) engine::Audio::Close();
  if (gStopSignal) engine::log::Info(fmt::format("stopped by signal {}", static_cast<int>(gStopSignal)));
  const bool stateSaved = WriteStateJson(o.stateJson);
  // Reading the state can settle what has come due (a cash-out whose minute is over): save that too.
  engine::Prefs().Flush();
  std::printf("Zanbury Rails stopped after %.1f s of game time: %s\n", engine::Time::time,
              StateReport::ProgressLine().c_str());
  if (engine::Prefs().HasPending()) {
    engine::log::Error("progress of this session could not be saved to " + engine::Prefs().Path());
    return kExitProgressLost;
  }
  return stateSaved && shotSaved ? 0 : 1;
}
