/*
 * Creates directories and files with owner-only permissions and lets one process at a time hold a
 * data directory. Acquire makes the directory, then takes a non-blocking flock on a file inside
 * it. The open descriptor in fd_ carries the lock, so it stays open until destruction or a later
 * successful Acquire.
 */
#include "engine/PrivateFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr mode_t kDirMode = 0700;
constexpr mode_t kFileMode = 0600;

// Takes the permissions outside `keep` off a directory or regular file; a link is never followed.
void Tighten(const std::string& path, mode_t keep) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !(S_ISDIR(st.st_mode) || S_ISREG(st.st_mode))) return;
  // Bits are only removed: with keep 0700, 0755 has 0055 outside it and becomes 0700, while 0500
  // is left alone.
  if ((st.st_mode & 07777 & ~keep) != 0) ::chmod(path.c_str(), st.st_mode & keep);
}

}  // namespace

bool MakePrivateDir(const std::string& dir, std::string* error) {
  if (dir.empty()) return true;
  std::error_code ec;
  if (fs::is_directory(dir, ec)) {
    // A data directory made by an earlier version (0755) holds the save already.
    if (fs::exists(fs::path(dir) / "prefs.db", ec)) Tighten(dir, kDirMode);
    return true;
  }
  const fs::path parent = fs::path(dir).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);  // the folders above are the user's own
  // EEXIST passes because something may have appeared at the path since the first test; the
  // directory test below then rejects a plain file.
  if (::mkdir(dir.c_str(), kDirMode) != 0 && errno != EEXIST) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  if (!fs::is_directory(dir, ec)) {
    if (error) *error = "not a directory";
    return false;
  }
  return true;
}

bool MakePrivateFile(const std::string& path) {
  // Without O_TRUNC an existing file keeps its contents; O_NOFOLLOW makes a link at the path fail.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kFileMode);
  if (fd >= 0) {
    struct stat st {};
    // The mode given to open counts only for a new file, so an existing 0644 one is cut to 0600
    // here.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0) ::fchmod(fd, st.st_mode & kFileMode);
    ::close(fd);
    return true;
  }
  Tighten(path, kFileMode);
  return false;
}

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

bool DataDirLock::Acquire(const std::string& dir, std::string* error) {
  std::string why;
  if (!MakePrivateDir(dir, &why)) {
    *error = "cannot create the data directory " + dir + " (" + why + ")";
    return false;
  }
  const std::string path = (fs::path(dir) / FileName()).string();
  // Opened without truncating, since the file may still hold the running owner's process number.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kFileMode);
  if (fd < 0) {
    *error = "cannot open the lock file " + path + " (" + std::strerror(errno) + ")";
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved now because pread and close can overwrite errno.
    const int err = errno;
    std::string holder;
    char buf[32] = {};
    const ssize_t n = ::pread(fd, buf, sizeof(buf) - 1, 0);
    // "4242\n" yields "4242"; an empty file or failed read leaves holder empty, and the message
    // omits it.
    for (ssize_t i = 0; i < n && buf[i] >= '0' && buf[i] <= '9'; ++i) holder += buf[i];
    ::close(fd);
    if (err == EWOULDBLOCK) {
      *error = "another Zanbury Rails" + (holder.empty() ? std::string() : " (process " + holder + ")") +
               " is already running on the data directory " + dir + "; only one game can use a save at a time";
    } else {
      *error = "cannot lock the data directory " + dir + " (" + std::strerror(err) + ")";
    }
    return false;
  }
  Tighten(path, kFileMode);
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Rewritten only once the lock is held, so a refused process cannot erase the holder's number.
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t w = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  // The earlier lock is dropped only after the new one is won, so a failed Acquire keeps it.
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  return true;
}

}  // namespace engine
