/*
 * Sends log lines through one spdlog logger to stderr and, once OpenFile has succeeded, to a
 * size-rotated file. Info, Warn and Error all go through Write, which logs the line and then
 * copies it to every live LogCapture. Logger, sinks and captures share one lazily built LogState,
 * whose mutex covers writing, swapping the file sink and registering captures. Each sink filters
 * and formats for itself, so the stderr level does not affect the file.
 */
#include "engine/Log.h"

#include <fcntl.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include "engine/PrivateFiles.h"

namespace engine {
namespace {

// The log file keeps every line; past kFileBytes it moves to zanbury-rails.1.log (and so on), and
// the oldest of kOldFiles goes.
constexpr long kFileBytes = 4 * 1024 * 1024;
constexpr int kOldFiles = 3;

// Opens the log for appending (or afresh), created 0600; nullptr with errno set when it cannot.
std::FILE* OpenPrivateLog(const std::string& path, bool truncate) {
  // The 0600 mode applies only when the call creates the file; an existing one keeps its
  // permissions.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : O_APPEND), 0600);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "a");
  // A failed fdopen leaves the descriptor with the caller, so it is closed here.
  if (file == nullptr) ::close(fd);
  return file;
}

// The log file, created 0600, written line by line and rotated by size. When it cannot grow (disk
// full), stderr says so once and from then on also gets the lines it would not otherwise show, so
// nothing is dropped silently; the file is tried again with every line.
class FileSink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  FileSink(std::string path, std::FILE* file, std::function<bool(spdlog::level::level_enum)> onStderr)
      : path_(std::move(path)), file_(file), onStderr_(std::move(onStderr)) {
    // Counts what earlier runs left in the file, so the rotation limit holds across restarts. A
    // failed ftell gives -1, which becomes 0.
    if (std::fseek(file_, 0, SEEK_END) == 0) size_ = std::max(0L, std::ftell(file_));
  }
  ~FileSink() override {
    if (file_) std::fclose(file_);
  }

 protected:
  // Runs under the base sink's mutex, so file_, size_ and failing_ need no lock of their own.
  void sink_it_(const spdlog::details::log_msg& msg) override {
    spdlog::memory_buf_t line;
    formatter_->format(msg, line);
    // The file is null here when the reopening at the end of a rotation failed.
    if (!file_) file_ = OpenPrivateLog(path_, false);
    // Flushing every line makes a full disk show up on the line that hit it, not at some later
    // write.
    const bool ok = file_ && std::fwrite(line.data(), 1, line.size(), file_) == line.size() && std::fflush(file_) == 0;
    if (ok) {
      if (failing_) std::fprintf(stderr, "log: writing the log file %s works again\n", path_.c_str());
      failing_ = false;
      size_ += static_cast<long>(line.size());
      // The check follows the write, so a line is never split between files. With 4,194,300 bytes
      // written, a 10-byte line brings the size to 4,194,310, above the limit of 4,194,304, and
      // the next line starts a new file.
      if (size_ > kFileBytes) Rotate();
      return;
    }
    // Saved first, because the calls below may change errno.
    const int err = errno;
    if (file_) std::clearerr(file_);
    if (!failing_) {
      std::fprintf(stderr, "log: the log file %s cannot grow (%s); log lines go to stderr\n", path_.c_str(),
                   std::strerror(err));
    }
    failing_ = true;
    if (!onStderr_(msg.level)) std::fwrite(line.data(), 1, line.size(), stderr);
  }
  void flush_() override {
    if (file_) std::fflush(file_);
  }

 private:
  std::string OldName(int n) const {
    const std::string stem = path_.substr(0, path_.size() - 4);  // without ".log"
    return stem + "." + std::to_string(n) + ".log";
  }
  void Rotate() {
    std::fclose(file_);
    file_ = nullptr;
    // Works from the oldest down so that no rename overwrites a file still to be moved: 3 is
    // deleted, 2 becomes 3, 1 becomes 2, and the current log becomes 1.
    std::remove(OldName(kOldFiles).c_str());
    for (int n = kOldFiles - 1; n >= 1; --n) std::rename(OldName(n).c_str(), OldName(n + 1).c_str());
    std::rename(path_.c_str(), OldName(1).c_str());
    file_ = OpenPrivateLog(path_, true);  // a failure is told by the next line's write
    size_ = 0;
  }

  std::string path_;
  std::FILE* file_;
  std::function<bool(spdlog::level::level_enum)> onStderr_;  // true: the stderr sink shows this level already
  long size_ = 0;
  bool failing_ = false;
};

struct LogState {
  std::shared_ptr<spdlog::logger> logger;
  std::shared_ptr<spdlog::sinks::stderr_color_sink_mt> stderrSink;
  std::shared_ptr<FileSink> fileSink;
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
  // The message is passed as an argument, not as the format, so braces in it are printed as they
  // are.
  s.logger->log(ToSpd(level), "{}", msg);
  // Captures get the line whatever level stderr is set to.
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
    // Drops the state's reference to the old sink, whose destructor closes its file, before the
    // new one is opened.
    s.fileSink.reset();
  }
  std::string error;
  if (!MakePrivateDir(dir, &error)) {
    // Goes to the logger directly: log::Error would lock s.mutex again, which this thread already
    // holds.
    s.logger->error("cannot open the log file in {}: {}", dir, error);
    return;
  }
  const std::string path = dir + "/zanbury-rails.log";
  MakePrivateFile(path);  // an older log (0644) loses its group and other permissions
  std::FILE* file = OpenPrivateLog(path, false);
  if (file == nullptr) {
    s.logger->error("cannot open the log file in {}: {}", dir, std::strerror(errno));
    return;
  }
  auto stderrSink = s.stderrSink;
  // The callback holds its own reference to the stderr sink and asks for its level on each failed
  // write, so later SetStderrLevel calls count.
  s.fileSink = std::make_shared<FileSink>(
      path, file, [stderrSink](spdlog::level::level_enum level) { return stderrSink->should_log(level); });
  // The logger's pattern reached only the sinks it had at that time, so this one needs its own; it
  // adds the date.
  s.fileSink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
  sinks.push_back(s.fileSink);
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
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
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
