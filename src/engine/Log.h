#pragma once
// Engine log: three levels (info, warn, error) to stderr and to a log file in the data directory.
// The file keeps every line and rotates (a few files of a few MB); stderr shows what its level lets
// through (the program shows warnings and errors unless asked otherwise).
// Tests capture the exact lines through LogCapture.
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warn, Error };

namespace log {
void Info(std::string_view msg);
void Warn(std::string_view msg);
void Error(std::string_view msg);
void Write(LogLevel level, std::string_view msg);

// Adds the file sink "<dir>/zanbury-rails.log" (replacing an earlier one). Safe to call again.
void OpenFile(const std::string& dir);
// Quiet mode keeps stderr for warnings and errors only (tests and headless runs that print progress).
void SetStderrLevel(LogLevel min);
// "info", "warn" (or "warning") and "error"; nothing for any other name.
std::optional<LogLevel> ParseLevel(std::string_view name);
void Flush();
}  // namespace log

struct LogLine {
  LogLevel level;
  std::string text;
};

// While alive, records every line written to the log (nested captures each see every line).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  // Number of lines whose text equals `text` exactly (optionally only at `level`).
  int Count(std::string_view text) const;
  int Count(LogLevel level, std::string_view text) const;
  // True when some line contains `fragment`.
  bool Contains(std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  friend void log::Write(LogLevel, std::string_view);
  std::vector<LogLine> lines_;
};

}  // namespace engine
