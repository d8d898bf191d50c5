#pragma once
// The preference store: one flat key -> (int | float | string) map kept in memory and written
// behind to an SQLite file (WAL) at most one second after a change, and at once on Flush().
// A file that fails its integrity check at open is moved aside and the last good copy restored;
// so is a file that holds none of the store's keys (empty, or another program's database) while a
// last good copy holds them. The last good copy ("<path>.bak", the generation before it
// "<path>.bak.1") is refreshed from a file that passed its check: at open, every few minutes,
// when the game goes to the background and at a clean close.
// When no file can be opened at all the store keeps working in memory only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;

namespace engine {

using PrefValue = std::variant<int32_t, float, std::string>;

struct SqliteCloser {
  void operator()(sqlite3* db) const;
};

class PrefStore {
 public:
  // In-memory store (no file): what tests use when they need no persistence.
  PrefStore();
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  // Opens (creating when needed) the database at `path`. Returns false and logs when the store
  // fell back to memory. Replaces any earlier file after flushing it; the map then holds the
  // new file's values (nothing when no file could be opened).
  bool Open(const std::string& path);
  bool IsPersistent() const { return db_ != nullptr; }
  const std::string& Path() const { return path_; }

  std::optional<int32_t> GetInt(const std::string& key) const;
  std::optional<float> GetFloat(const std::string& key) const;
  std::optional<std::string> GetString(const std::string& key) const;
  bool HasKey(const std::string& key) const;
  void SetInt(const std::string& key, int32_t v);
  void SetFloat(const std::string& key, float v);
  void SetString(const std::string& key, std::string v);
  // SetString for a text that is not a string yet; a text written over a text reuses its room.
  void SetText(const std::string& key, std::string_view v);
  void DeleteKey(const std::string& key);
  void DeleteAll();
  size_t Size() const { return values_.size(); }
  // The value stored under `key`, or nothing. The place stays valid, and goes on showing the key's
  // value however it is rewritten, while KeysVersion() is unchanged.
  const PrefValue* Find(const std::string& key) const;
  // Changes, to a value no store of this process has had, whenever a key is added or deleted or
  // the store is opened: values read through Find can be kept until then (the levels are read at
  // every change of the gold, and the gold and the experience are written at every fare).
  uint64_t KeysVersion() const { return keysVersion_; }

  // Called once per frame with the real-time clock in seconds: flushes when the oldest pending
  // change is one second old (or older).
  void Tick(double realNow);
  // Writes every pending change in one transaction now.
  void Flush();
  bool HasPending() const { return dirtyCount_ > 0 || !deleted_.empty() || clearAll_; }

  // Writes what is pending, checks the file and, when it is sound, makes it the newest last good
  // copy. Tick does this every kCopyEverySeconds; the game also calls it on going to the background.
  bool Checkpoint();
  static constexpr double kCopyEverySeconds = 120.0;
  // Deletes every key and writes the empty store (and its last good copies) at once. Every later
  // change of this session stays in memory only, so values the running game still holds cannot
  // come back: the next start is a fresh one. Returns false when the file could not be written.
  bool ClearForFreshStart();
  bool Frozen() const { return frozen_; }
  // Called once per opened file, the first time a write fails because the disk is full.
  void SetDiskFullListener(std::function<void()> listener) { onDiskFull_ = std::move(listener); }
  // Caps the file at `pages` database pages, so a test can make the disk look full.
  void LimitPages(int pages);

 private:
  struct Entry {
    PrefValue value;
    bool dirty = false;  // changed since the last flush
  };

  void Store(const std::string& key, PrefValue v);
  void MarkDirty(Entry& e);
  void NotePending();
  bool OpenFile(const std::string& path);
  bool FallBackToMemory(const std::string& reason);
  bool RefreshLastGoodCopy(bool allowEmpty);
  bool WritePending(std::string* error, int* code);
  void CloseFile();

  using Values = std::map<std::string, Entry, std::less<>>;
  // The entry of `key`, or nullptr.
  const Entry* FindEntry(const std::string& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &it->second->second;
  }
  Values::iterator Insert(const std::string& key, PrefValue v);

  // The dirty flag lives in the entry so a write costs one lookup; a flush walks the map in key
  // order, which is also the order SQLite inserts fastest.
  Values values_;
  // Look-ups go by hash: the game reads its levels many times a frame. The map's nodes, and so the
  // keys viewed here, stay where they are while they exist.
  std::unordered_map<std::string_view, Values::iterator> index_;
  void KeysChanged();
  uint64_t keysVersion_ = 0;
  size_t dirtyCount_ = 0;
  std::set<std::string, std::less<>> deleted_;  // removed since the last flush
  bool clearAll_ = false;
  std::optional<double> firstDirtyAt_;
  double lastTick_ = 0;
  // Set after a failed flush so a lasting fault is logged once, not once a second.
  bool writeFailing_ = false;
  bool diskFullTold_ = false;
  bool frozen_ = false;
  std::optional<double> lastCopyAt_;
  std::function<void()> onDiskFull_;
  std::unique_ptr<sqlite3, SqliteCloser> db_;
  std::string path_;
};

}  // namespace engine
