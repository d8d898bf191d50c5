#include "engine/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>

namespace engine {
namespace {

struct LogState {
  std::shared_ptr<spdlog::logger> logger;
  std::shared_ptr<spdlog::sinks::stderr_color_sink_mt> stderrSink;
  std::shared_ptr<spdlog::sinks::rotating_file_sink_mt> fileSink;
  std::vector<LogCapture*> captures;
  std::mutex mutex;

  LogState() {
    stderrSink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    stderrSink->set_level(spdlog::level::info);
    logger = std::make_shared<spdlog::logger>("zanbury", stderrSink);
    logger->set_level(spdlog::level::info);
    logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
  }
};

// The log file keeps every line; past kFileBytes it moves to zanbury-rails.1.log (and so on), and
// the oldest of kOldFiles goes.
constexpr std::size_t kFileBytes = 4 * 1024 * 1024;
constexpr std::size_t kOldFiles = 3;

LogState& State() {
  static LogState state;
  return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warn: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

}  // namespace

namespace log {

void Write(LogLevel level, std::string_view msg) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.logger->log(ToSpd(level), "{}", msg);
  for (LogCapture* c : s.captures) c->lines_.push_back({level, std::string(msg)});
}

void Info(std::string_view msg) { Write(LogLevel::Info, msg); }
void Warn(std::string_view msg) { Write(LogLevel::Warn, msg); }
void Error(std::string_view msg) { Write(LogLevel::Error, msg); }

void OpenFile(const std::string& dir) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  auto& sinks = s.logger->sinks();
  if (s.fileSink) {
    sinks.erase(std::remove(sinks.begin(), sinks.end(), s.fileSink), sinks.end());
    s.fileSink.reset();
  }
  try {
    std::filesystem::create_directories(dir);
    s.fileSink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(dir + "/zanbury-rails.log", kFileBytes,
                                                                        kOldFiles);
    s.fileSink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    sinks.push_back(s.fileSink);
  } catch (const std::exception& e) {
    s.logger->error("cannot open the log file in {}: {}", dir, e.what());
  }
}

void SetStderrLevel(LogLevel min) { State().stderrSink->set_level(ToSpd(min)); }

std::optional<LogLevel> ParseLevel(std::string_view name) {
  if (name == "info") return LogLevel::Info;
  if (name == "warn" || name == "warning") return LogLevel::Warn;
  if (name == "error") return LogLevel::Error;
  return std::nullopt;
}

void Flush() { State().logger->flush(); }

}  // namespace log

LogCapture::LogCapture() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.captures.push_back(this);
}

LogCapture::~LogCapture() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

int LogCapture::Count(std::string_view text) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                        [&](const LogLine& l) { return l.level == level && l.text == text; }));
}

bool LogCapture::Contains(std::string_view fragment) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

}  // namespace engine
