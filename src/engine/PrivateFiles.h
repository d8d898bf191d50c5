#pragma once
// The data directory holds the player's account id and balances: it is created readable by its
// owner only (0700), and every file the game keeps there (save, log, copies, lock) is 0600.
// DataDirLock makes sure only one game uses a data directory at a time.
#include <string>

namespace engine {

// Creates `dir` (and missing parents) with mode 0700. A directory that already holds a save of an
// earlier version loses its group and other permissions too. Returns false (with `error`) when
// the directory cannot be made.
bool MakePrivateDir(const std::string& dir, std::string* error = nullptr);
// Creates `path` empty with mode 0600 when it is missing, and takes group and other permissions
// off a file that exists. Returns false when the file can neither be created nor changed.
bool MakePrivateFile(const std::string& path);

// An exclusive advisory lock (flock) on "<dir>/zanbury-rails.lock", held while the object lives.
// The lock file names the process that holds it, for the message a second game prints.
class DataDirLock {
 public:
  DataDirLock() = default;
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  // Takes the lock, creating the directory when needed. Returns false with a message for the
  // player in `error` when another process holds it or the lock file cannot be opened.
  bool Acquire(const std::string& dir, std::string* error);
  bool Held() const { return fd_ >= 0; }
  static std::string FileName() { return "zanbury-rails.lock"; }

 private:
  int fd_ = -1;
};

}  // namespace engine
