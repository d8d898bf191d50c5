#include "engine/PrefStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/PrivateFiles.h"

namespace engine {

void SqliteCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

namespace {

namespace fs = std::filesystem;

using Db = std::unique_ptr<sqlite3, SqliteCloser>;
using Rows = std::vector<std::pair<std::string, PrefValue>>;  // in key order

struct StmtFinalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Stored in the `kind` column; the numbers are part of the file format.
enum Kind : int { kKindInt = 1, kKindFloat = 2, kKindString = 3 };

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ival INTEGER, rval REAL, sval TEXT"
    ") WITHOUT ROWID";
constexpr const char* kMemoryTail = "; running on memory, progress will not be kept";

enum class Health { Good, Damaged, Unusable };

// Only a file SQLite itself calls malformed counts as damaged. Any other failure (no permission,
// I/O error, locked by someone else) says nothing about the file, which must then stay untouched.
Health Classify(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? Health::Damaged : Health::Unusable;
}

std::string ErrorOf(sqlite3* db, int rc) {
  const char* msg = db != nullptr ? sqlite3_errmsg(db) : nullptr;
  return msg != nullptr && *msg != '\0' ? msg : sqlite3_errstr(rc);
}

Stmt Prepare(sqlite3* db, const char* sql, int* rc) {
  sqlite3_stmt* raw = nullptr;
  *rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  return Stmt(raw);
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

std::string ColumnText(sqlite3_stmt* s, int col) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
  if (text == nullptr) return {};
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, col)));
}

struct OpenResult {
  Health health = Health::Unusable;
  std::string reason;
  // Why a file that passed its integrity check still counts as damaged; empty otherwise.
  std::string verdict;
  Db db;
  Rows values;
};

// Reads the first problem out of PRAGMA integrity_check; the pragma answers one row "ok" when
// the file is sound.
OpenResult CheckIntegrity(sqlite3* db) {
  OpenResult r;
  int rc = SQLITE_OK;
  Stmt s = Prepare(db, "PRAGMA integrity_check", &rc);
  if (rc != SQLITE_OK) {
    r.health = Classify(rc);
    r.reason = ErrorOf(db, rc);
    return r;
  }
  std::vector<std::string> rows;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) rows.push_back(ColumnText(s.get(), 0));
  if (rc != SQLITE_DONE) {
    r.health = Classify(rc);
    r.reason = ErrorOf(db, rc);
    return r;
  }
  if (rows.size() == 1 && rows[0] == "ok") {
    r.health = Health::Good;
    return r;
  }
  r.health = Health::Damaged;
  for (const std::string& row : rows) {
    size_t start = 0;
    while (start <= row.size() && r.reason.empty()) {
      size_t end = row.find('\n', start);
      if (end == std::string::npos) end = row.size();
      std::string line = row.substr(start, end - start);
      if (!line.empty() && line.rfind("***", 0) != 0) r.reason = line;
      start = end + 1;
    }
    if (!r.reason.empty()) break;
  }
  if (r.reason.empty()) r.reason = "integrity check failed";
  return r;
}

// Reads every row of the prefs table; rows that no store could have written are skipped.
int LoadValues(sqlite3* db, const std::string& path, Rows* out) {
  int rc = SQLITE_OK;
  Stmt s = Prepare(db, "SELECT key, kind, ival, rval, sval FROM prefs ORDER BY key", &rc);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    std::string key = ColumnText(s.get(), 0);
    const sqlite3_int64 kind = sqlite3_column_int64(s.get(), 1);
    if (kind == kKindInt && sqlite3_column_type(s.get(), 2) == SQLITE_INTEGER &&
        sqlite3_column_int64(s.get(), 2) >= std::numeric_limits<int32_t>::min() &&
        sqlite3_column_int64(s.get(), 2) <= std::numeric_limits<int32_t>::max()) {
      out->emplace_back(std::move(key), static_cast<int32_t>(sqlite3_column_int64(s.get(), 2)));
    } else if (kind == kKindFloat) {
      // SQLite stores a NaN as NULL.
      const bool isNull = sqlite3_column_type(s.get(), 3) == SQLITE_NULL;
      out->emplace_back(std::move(key), isNull ? std::numeric_limits<float>::quiet_NaN()
                                               : static_cast<float>(sqlite3_column_double(s.get(), 3)));
    } else if (kind == kKindString) {
      out->emplace_back(std::move(key), ColumnText(s.get(), 4));
    } else {
      log::Warn("prefs: " + path + " holds an unreadable value for key \"" + key + "\"; ignored");
    }
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// What a sound file holds: the store's table (and how many keys in it) or other programs' objects.
struct Contents {
  bool prefsTable = false;
  int64_t otherObjects = 0;
  int64_t keys = 0;
};

int CountOf(sqlite3* db, const char* sql, int64_t* out) {
  int rc = SQLITE_OK;
  Stmt s = Prepare(db, sql, &rc);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(s.get());
  if (rc != SQLITE_ROW) return rc;
  *out = sqlite3_column_int64(s.get(), 0);
  return SQLITE_OK;
}

int ReadContents(sqlite3* db, Contents* c) {
  int64_t tables = 0;
  int rc = CountOf(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", &tables);
  if (rc == SQLITE_OK)
    rc = CountOf(db, "SELECT count(*) FROM sqlite_master WHERE tbl_name <> 'prefs'", &c->otherObjects);
  c->prefsTable = tables > 0;
  if (rc == SQLITE_OK && c->prefsTable) rc = CountOf(db, "SELECT count(*) FROM prefs", &c->keys);
  return rc;
}

// Closing would otherwise fold the write-ahead log into the file or delete it; a damaged file
// is kept aside together with its log exactly as they were found.
void KeepAsFound(sqlite3* db) { sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }

// Opens an existing copy only to check it and read from it; the copy itself is left as it is.
OpenResult OpenCopy(const std::string& path) {
  OpenResult r;
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) {
    r.reason = ErrorOf(db.get(), rc);
    return r;
  }
  sqlite3_extended_result_codes(db.get(), 1);
  r = CheckIntegrity(db.get());
  if (r.health == Health::Good) {
    r.db = std::move(db);
  } else {
    KeepAsFound(db.get());
  }
  return r;
}

// Keys in a last good copy that passes its check; 0 for a missing or damaged copy.
int64_t KeysInCopy(const std::string& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return 0;
  OpenResult copy = OpenCopy(path);
  Contents c;
  if (copy.health != Health::Good || ReadContents(copy.db.get(), &c) != SQLITE_OK) return 0;
  return c.keys;
}

// Opens `path`, checks it, switches it to WAL and loads it. A file that opens only for reading
// comes back Unusable but with its values, so the player still sees them this session.
// A sound file that is not the store's (another program's database), or that holds no keys while
// a last good copy holds `copyKeys`, comes back Damaged untouched: opening it as a new game would
// soon overwrite the last good copy with nothing.
OpenResult TryOpen(const std::string& path, int64_t copyKeys) {
  OpenResult r;
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) {
    r.reason = ErrorOf(db.get(), rc);
    return r;
  }
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), 1000);

  OpenResult check = CheckIntegrity(db.get());
  if (check.health != Health::Good) {
    KeepAsFound(db.get());
    return check;
  }
  Contents contents;
  if ((rc = ReadContents(db.get(), &contents)) != SQLITE_OK) {
    r.health = Classify(rc);
    r.reason = ErrorOf(db.get(), rc);
    return r;
  }
  if (!contents.prefsTable && contents.otherObjects > 0) {
    r.health = Health::Damaged;
    r.verdict = "is another program's database (it has no prefs table)";
  } else if (contents.keys == 0 && copyKeys > 0) {
    r.health = Health::Damaged;
    r.verdict = "holds no saved keys while its last good copy holds " + std::to_string(copyKeys);
  }
  if (r.health == Health::Damaged) {
    KeepAsFound(db.get());
    return r;
  }

  if (sqlite3_db_readonly(db.get(), "main") == 1) {
    r.reason = "the file is read-only";
    LoadValues(db.get(), path, &r.values);
    return r;
  }

  auto fail = [&](int code) {
    r.health = Classify(code);
    r.reason = ErrorOf(db.get(), code);
    return std::move(r);
  };
  // WAL with synchronous=FULL: every commit is on disk when it returns, and a crash at any point
  // leaves either the old or the new state of a transaction, never a mix.
  {
    Stmt s = Prepare(db.get(), "PRAGMA journal_mode=WAL", &rc);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(s.get());
    if (rc != SQLITE_ROW) return fail(rc);
    const std::string mode = ColumnText(s.get(), 0);
    if (mode != "wal") log::Warn("prefs: " + path + " cannot use write-ahead logging (journal mode " + mode + ")");
  }
  if ((rc = Exec(db.get(), "PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc);
  if ((rc = Exec(db.get(), kSchema)) != SQLITE_OK) return fail(rc);
  if ((rc = LoadValues(db.get(), path, &r.values)) != SQLITE_OK) return fail(rc);
  r.health = Health::Good;
  r.db = std::move(db);
  return r;
}

// Copies the database behind `src` to `dest` through a temporary file, so `dest` is always either
// the old or the complete new copy. With `previous`, the old `dest` moves there first (the
// generation before). A copy that fails leaves no temporary file behind.
bool CopyDatabase(sqlite3* src, const std::string& dest, std::string* error, const std::string& previous = {}) {
  const std::string tmp = dest + ".tmp";
  std::error_code ec;
  struct Leftovers {
    const std::string& tmp;
    bool keep = false;
    ~Leftovers() {
      std::error_code ignored;
      if (!keep) fs::remove(tmp, ignored);
      fs::remove(tmp + "-journal", ignored);
    }
  } leftovers{tmp};
  fs::remove(tmp, ec);
  fs::remove(tmp + "-journal", ec);
  MakePrivateFile(tmp);
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(tmp.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Db out(raw);
  if (rc != SQLITE_OK) {
    *error = ErrorOf(out.get(), rc);
    return false;
  }
  sqlite3_backup* backup = sqlite3_backup_init(out.get(), "main", src, "main");
  if (backup == nullptr) {
    *error = ErrorOf(out.get(), sqlite3_errcode(out.get()));
    return false;
  }
  rc = sqlite3_backup_step(backup, -1);
  sqlite3_backup_finish(backup);
  // The copy must open without a WAL beside it, so it leaves in rollback-journal mode.
  if (rc == SQLITE_DONE) rc = Exec(out.get(), "PRAGMA journal_mode=DELETE");
  if (rc != SQLITE_DONE && rc != SQLITE_OK) {
    *error = ErrorOf(out.get(), rc);
    return false;
  }
  out.reset();
  if (!previous.empty() && fs::exists(dest, ec)) fs::rename(dest, previous, ec);
  fs::rename(tmp, dest, ec);
  if (ec) {
    *error = ec.message();
    return false;
  }
  leftovers.keep = true;
  return true;
}

// Removes the temporary files of a copy that never finished (the game was killed during it).
void RemoveUnfinishedCopies(const std::string& path) {
  std::error_code ec;
  for (const std::string& dest : {path, path + ".bak"}) {
    for (const char* side : {"", "-journal"}) {
      const std::string tmp = dest + ".tmp" + side;
      if (fs::remove(tmp, ec)) log::Info("prefs: removed the unfinished copy " + tmp);
    }
  }
}

// Renames a damaged database (with its WAL and journal) to "<path>.damaged-<unix seconds>".
bool MoveAside(const std::string& path, std::string* moved, std::string* error) {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const std::string base = path + ".damaged-" +
                           std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
  std::error_code ec;
  std::string target = base;
  for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n)
    target = base + "-" + std::to_string(n);
  fs::rename(path, target, ec);
  if (ec) {
    *error = ec.message();
    return false;
  }
  for (const char* side : {"-wal", "-journal"}) {
    const std::string from = path + side;
    if (!fs::exists(from, ec)) continue;
    if (fs::file_size(from, ec) == 0) {
      fs::remove(from, ec);
    } else {
      fs::rename(from, target + side, ec);
    }
  }
  fs::remove(path + "-shm", ec);
  *moved = target;
  return true;
}

bool SameValue(const PrefValue& a, const PrefValue& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    const float fb = std::get<float>(b);
    return std::memcmp(fa, &fb, sizeof(float)) == 0;
  }
  return a == b;
}

// Versions are drawn from one counter, so that a store made after another never repeats its versions.
uint64_t NextKeysVersion() {
  static std::atomic<uint64_t> counter{0};
  return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

PrefStore::PrefStore() : keysVersion_(NextKeysVersion()) {}

void PrefStore::KeysChanged() { keysVersion_ = NextKeysVersion(); }

PrefStore::~PrefStore() {
  Flush();
  CloseFile();
}

bool PrefStore::Open(const std::string& path) {
  if (db_) {
    Flush();
    CloseFile();
  }
  values_.clear();
  index_.clear();
  KeysChanged();
  dirtyCount_ = 0;
  deleted_.clear();
  clearAll_ = false;
  firstDirtyAt_.reset();
  writeFailing_ = false;
  diskFullTold_ = false;
  frozen_ = false;
  lastCopyAt_.reset();
  path_ = path;
  return OpenFile(path);
}

bool PrefStore::FallBackToMemory(const std::string& reason) {
  log::Error("prefs: cannot open " + path_ + " (" + reason + ")" + kMemoryTail);
  return false;
}

bool PrefStore::OpenFile(const std::string& path) {
  auto take = [this](Rows& rows) {
    for (auto& [key, value] : rows) {
      auto it = values_.emplace_hint(values_.end(), std::move(key), Entry{std::move(value)});
      index_.emplace(it->first, it);
    }
    KeysChanged();
  };
  if (path.empty()) return FallBackToMemory("no path given");
  std::error_code ec;
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) MakePrivateDir(parent.string());  // a failure shows in the open below
  RemoveUnfinishedCopies(path);
  const std::string bak = path + ".bak";
  const std::string older = bak + ".1";
  for (const std::string& file : {path, path + "-wal", path + "-shm", bak, older}) {
    if (fs::is_regular_file(file, ec)) MakePrivateFile(file);  // files of an earlier version were 0644
  }

  OpenResult r;
  // SQLite deletes the write-ahead log of an empty file unread, and the log may be all that
  // is left of the progress: such a pair is kept aside as it is.
  if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0 && fs::is_regular_file(path + "-wal", ec) &&
      fs::file_size(path + "-wal", ec) > 0) {
    r.health = Health::Damaged;
    r.verdict = "is empty beside a write-ahead log of " + std::to_string(fs::file_size(path + "-wal", ec)) + " bytes";
  } else {
    if (!fs::exists(path, ec)) MakePrivateFile(path);
    const int64_t copyKeys = std::max(KeysInCopy(bak), KeysInCopy(older));
    r = TryOpen(path, copyKeys);
  }
  if (r.health == Health::Unusable) {
    take(r.values);
    return FallBackToMemory(r.reason);
  }
  if (r.health == Health::Damaged) {
    const std::string head = "prefs: " + path + " " +
                             (r.verdict.empty() ? "failed its integrity check (" + r.reason + ")" : r.verdict);
    std::string moved, error;
    if (!MoveAside(path, &moved, &error)) {
      log::Error(head + " and cannot be moved aside (" + error + ")" + kMemoryTail);
      return false;
    }
    // The newest copy that passes its check and holds keys comes back; a damaged one is kept aside.
    std::string outcome;
    bool restored = false;
    for (const std::string& copyPath : {bak, older}) {
      if (!fs::exists(copyPath, ec)) continue;
      const std::string name = (copyPath == bak ? "the last good copy " : "the older copy ") + copyPath;
      OpenResult copy = OpenCopy(copyPath);
      Contents contents;
      if (copy.health == Health::Good && ReadContents(copy.db.get(), &contents) == SQLITE_OK && contents.keys == 0) {
        continue;  // a copy of an empty store brings nothing back
      }
      if (!outcome.empty()) outcome += ", ";
      if (copy.health == Health::Good && CopyDatabase(copy.db.get(), path, &error)) {
        restored = true;
        outcome += "restored " + name;
        break;
      }
      if (copy.health == Health::Damaged) {
        std::string copyMoved;
        outcome += name + " is damaged too (" + copy.reason + ")";
        outcome += MoveAside(copyPath, &copyMoved, &error) ? " and was moved aside to " + copyMoved
                                                           : " and cannot be moved aside (" + error + ")";
      } else {
        outcome += name + " cannot be restored (" + (copy.health == Health::Good ? error : copy.reason) + ")";
      }
    }
    if (!restored) outcome += outcome.empty() ? "no last good copy to restore, starting empty" : ", starting empty";
    r = TryOpen(path, 0);
    const std::string line = head + "; moved aside to " + moved + ", " + outcome;
    if (r.health != Health::Good) {
      log::Error(line);
      take(r.values);
      return FallBackToMemory(r.reason);
    }
    if (restored) {
      log::Warn(line);
    } else {
      log::Error(line);
    }
  }
  db_ = std::move(r.db);
  take(r.values);
  RefreshLastGoodCopy(false);
  log::Info("prefs: opened " + path + " (" + std::to_string(values_.size()) +
            (values_.size() == 1 ? " key)" : " keys)"));
  return true;
}

bool PrefStore::RefreshLastGoodCopy(bool allowEmpty) {
  const std::string bak = path_ + ".bak";
  Contents contents;
  if (!allowEmpty && ReadContents(db_.get(), &contents) == SQLITE_OK && contents.keys == 0 && KeysInCopy(bak) > 0) {
    return false;  // an empty store never replaces a copy that holds progress
  }
  std::string error;
  if (!CopyDatabase(db_.get(), bak, &error, bak + ".1")) {
    log::Warn("prefs: cannot refresh the last good copy " + bak + " (" + error + ")");
    return false;
  }
  return true;
}

bool PrefStore::Checkpoint() {
  if (!db_ || frozen_) return false;
  Flush();
  if (HasPending()) return false;
  OpenResult check = CheckIntegrity(db_.get());
  if (check.health != Health::Good) {
    log::Error("prefs: " + path_ + " fails its integrity check while open (" + check.reason +
               "); the last good copy is kept as it is");
    return false;
  }
  return RefreshLastGoodCopy(false);
}

bool PrefStore::ClearForFreshStart() {
  DeleteAll();
  Flush();
  frozen_ = true;
  if (!db_) return true;
  if (HasPending()) {
    log::Error("prefs: the saved data in " + path_ + " could not be cleared; retrying");
    return false;
  }
  log::Info("prefs: cleared every saved key in " + path_ + "; this session's later changes are not saved");
  return true;
}

void PrefStore::LimitPages(int pages) {
  if (db_) Exec(db_.get(), ("PRAGMA max_page_count=" + std::to_string(pages)).c_str());
}

void PrefStore::CloseFile() {
  if (!db_) return;
  if (HasPending()) {
    const size_t changes = dirtyCount_ + deleted_.size() + (clearAll_ ? 1 : 0);
    log::Error("prefs: " + std::to_string(changes) + " changes to " + path_ + " could not be written and are lost");
  } else if (!frozen_ && CheckIntegrity(db_.get()).health == Health::Good) {
    RefreshLastGoodCopy(false);  // a clean close is the freshest state known to be sound
  }
  db_.reset();
}

std::optional<int32_t> PrefStore::GetInt(const std::string& key) const {
  const Entry* e = FindEntry(key);
  if (!e) return std::nullopt;
  if (const int32_t* v = std::get_if<int32_t>(&e->value)) return *v;
  return std::nullopt;
}

std::optional<float> PrefStore::GetFloat(const std::string& key) const {
  const Entry* e = FindEntry(key);
  if (!e) return std::nullopt;
  if (const float* v = std::get_if<float>(&e->value)) return *v;
  return std::nullopt;
}

std::optional<std::string> PrefStore::GetString(const std::string& key) const {
  const Entry* e = FindEntry(key);
  if (!e) return std::nullopt;
  if (const std::string* v = std::get_if<std::string>(&e->value)) return *v;
  return std::nullopt;
}

const PrefValue* PrefStore::Find(const std::string& key) const {
  const Entry* e = FindEntry(key);
  return e ? &e->value : nullptr;
}

bool PrefStore::HasKey(const std::string& key) const { return FindEntry(key) != nullptr; }

void PrefStore::SetInt(const std::string& key, int32_t v) { Store(key, PrefValue(v)); }
void PrefStore::SetFloat(const std::string& key, float v) { Store(key, PrefValue(v)); }
void PrefStore::SetString(const std::string& key, std::string v) { Store(key, PrefValue(std::move(v))); }

void PrefStore::SetText(const std::string& key, std::string_view v) {
  auto found = index_.find(key);
  if (found == index_.end()) return SetString(key, std::string(v));
  Entry& entry = found->second->second;
  std::string* text = std::get_if<std::string>(&entry.value);
  if (!text) return SetString(key, std::string(v));
  if (*text == v) return;
  text->assign(v);
  MarkDirty(entry);
}

PrefStore::Values::iterator PrefStore::Insert(const std::string& key, PrefValue v) {
  auto it = values_.emplace(key, Entry{std::move(v)}).first;
  index_.emplace(it->first, it);
  return it;
}

void PrefStore::Store(const std::string& key, PrefValue v) {
  Values::iterator it;
  if (auto found = index_.find(key); found != index_.end()) {
    it = found->second;
    if (SameValue(it->second.value, v)) return;
    it->second.value = std::move(v);
  } else {
    it = Insert(key, std::move(v));
    KeysChanged();
    if (!deleted_.empty()) deleted_.erase(key);
  }
  MarkDirty(it->second);
}

void PrefStore::DeleteKey(const std::string& key) {
  auto found = index_.find(key);
  if (found == index_.end()) return;
  auto it = found->second;
  if (it->second.dirty) --dirtyCount_;
  index_.erase(found);
  values_.erase(it);
  KeysChanged();
  if (!db_ || frozen_) return;
  deleted_.insert(key);
  NotePending();
}

void PrefStore::DeleteAll() {
  index_.clear();
  values_.clear();
  KeysChanged();
  dirtyCount_ = 0;
  deleted_.clear();
  if (!db_ || frozen_) return;
  clearAll_ = true;
  NotePending();
}

void PrefStore::MarkDirty(Entry& e) {
  if (!db_ || frozen_ || e.dirty) return;
  e.dirty = true;
  ++dirtyCount_;
  NotePending();
}

void PrefStore::NotePending() {
  // The change happened at or after the last tick, so timing from there flushes no later than due.
  if (!firstDirtyAt_) firstDirtyAt_ = lastTick_;
}

void PrefStore::Tick(double realNow) {
  lastTick_ = realNow;
  if (firstDirtyAt_) {
    if (realNow < *firstDirtyAt_) {
      firstDirtyAt_ = realNow;  // the clock went back: time the wait afresh
    } else if (realNow - *firstDirtyAt_ >= 1.0) {
      Flush();
    }
  }
  if (!db_ || frozen_) return;
  if (!lastCopyAt_ || realNow < *lastCopyAt_) {
    lastCopyAt_ = realNow;
  } else if (realNow - *lastCopyAt_ >= kCopyEverySeconds) {
    lastCopyAt_ = realNow;
    Checkpoint();
  }
}

void PrefStore::Flush() {
  if (!HasPending()) return;
  const bool clearing = clearAll_;
  if (clearing) {
    // Copies of the progress being cleared would come back at the next start.
    std::error_code ec;
    fs::remove(path_ + ".bak.1", ec);
    fs::remove(path_ + ".bak", ec);
  }
  std::string error;
  int code = SQLITE_OK;
  if (WritePending(&error, &code)) {
    if (clearing) RefreshLastGoodCopy(true);
    dirtyCount_ = 0;
    deleted_.clear();
    clearAll_ = false;
    firstDirtyAt_.reset();
    if (writeFailing_) log::Info("prefs: writing " + path_ + " works again; the pending changes are saved");
    writeFailing_ = false;
    return;
  }
  if (!sqlite3_get_autocommit(db_.get())) Exec(db_.get(), "ROLLBACK");
  if (!writeFailing_)
    log::Error("prefs: cannot write " + path_ + " (" + error + "); the changes stay pending and are retried");
  writeFailing_ = true;
  firstDirtyAt_ = lastTick_;  // retry a second from now
  if ((code & 0xff) == SQLITE_FULL && !diskFullTold_) {
    diskFullTold_ = true;
    if (onDiskFull_) onDiskFull_();
  }
}

namespace {

// Rows go in batches: one statement per row spends more time in statement set-up than in the
// b-tree, so a big burst is written kBatch rows per statement.
constexpr int kBatch = 64;
constexpr int kColumns = 5;

std::string UpsertSql(int rows) {
  std::string sql = "INSERT OR REPLACE INTO prefs(key, kind, ival, rval, sval) VALUES ";
  for (int i = 0; i < rows; ++i) sql += i == 0 ? "(?, ?, ?, ?, ?)" : ", (?, ?, ?, ?, ?)";
  return sql;
}

// Binds one row at `row` of a batch. Unbound columns stay NULL after sqlite3_clear_bindings.
void BindRow(sqlite3_stmt* s, int row, const std::string& key, const PrefValue& v) {
  const int at = row * kColumns;
  sqlite3_bind_text(s, at + 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (const int32_t* i = std::get_if<int32_t>(&v)) {
    sqlite3_bind_int(s, at + 2, kKindInt);
    sqlite3_bind_int(s, at + 3, *i);
  } else if (const float* f = std::get_if<float>(&v)) {
    sqlite3_bind_int(s, at + 2, kKindFloat);
    sqlite3_bind_double(s, at + 4, static_cast<double>(*f));
  } else {
    const std::string& str = std::get<std::string>(v);
    sqlite3_bind_int(s, at + 2, kKindString);
    sqlite3_bind_text(s, at + 5, str.data(), static_cast<int>(str.size()), SQLITE_STATIC);
  }
}

}  // namespace

bool PrefStore::WritePending(std::string* error, int* failCode) {
  sqlite3* db = db_.get();
  int rc = SQLITE_OK;
  auto fail = [&](int code) {
    *error = ErrorOf(db, code);
    *failCode = code;
    return false;
  };
  if ((rc = Exec(db, "BEGIN IMMEDIATE")) != SQLITE_OK) return fail(rc);
  if (clearAll_ && (rc = Exec(db, "DELETE FROM prefs")) != SQLITE_OK) return fail(rc);
  if (!deleted_.empty()) {
    Stmt erase = Prepare(db, "DELETE FROM prefs WHERE key = ?1", &rc);
    if (rc != SQLITE_OK) return fail(rc);
    for (const std::string& key : deleted_) {
      sqlite3_reset(erase.get());
      sqlite3_bind_text(erase.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if ((rc = sqlite3_step(erase.get())) != SQLITE_DONE) return fail(rc);
    }
  }

  std::vector<Entry*> written;
  written.reserve(dirtyCount_);
  if (dirtyCount_ > 0) {
    Stmt batch, single;
    sqlite3_stmt* s = nullptr;
    int row = 0;
    auto run = [&]() {
      rc = sqlite3_step(s);
      sqlite3_reset(s);
      sqlite3_clear_bindings(s);
      row = 0;
      return rc == SQLITE_DONE;
    };
    size_t left = dirtyCount_;
    for (auto& [key, entry] : values_) {
      if (!entry.dirty) continue;
      if (row == 0) {
        Stmt& use = left >= static_cast<size_t>(kBatch) ? batch : single;
        if (!use) {
          use = Prepare(db, UpsertSql(&use == &batch ? kBatch : 1).c_str(), &rc);
          if (rc != SQLITE_OK) return fail(rc);
        }
        s = use.get();
      }
      BindRow(s, row++, key, entry.value);
      written.push_back(&entry);
      --left;
      if (row == (s == batch.get() ? kBatch : 1) && !run()) return fail(rc);
    }
  }
  if ((rc = Exec(db, "COMMIT")) != SQLITE_OK) return fail(rc);
  for (Entry* e : written) e->dirty = false;
  return true;
}

}  // namespace engine
