/*
 * Runs a PrefStore against real SQLite files in a throwaway directory and checks what it holds in
 * memory, what reaches the disk and what it logs. Tests typically let one store write, or plant a
 * fault, and then look at the result through another store or a raw connection. Time is handed in
 * as numbers through Tick, so the waits for a write or a fresh copy take no real time. Destroying
 * a store writes its pending changes, so inner braces decide when data is on disk. Many expected
 * log lines are spelled out in full and must change together with the store's wording.
 */
#include "engine/PrefStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/Log.h"
#include "engine/PrivateFiles.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::PrefStore;

// A second connection to the store's file: reads what really reached the disk and plants faults.
class RawDb {
 public:
  explicit RawDb(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
  ~RawDb() { sqlite3_close(db_); }
  // Each object closes its own connection, so a copy would close the same handle twice.
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  // The text may hold several statements separated by semicolons; they run in order up to the
  // first that fails, and true means all of them ran.
  bool Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }
  // The text of the first column of the first row, or "<none>".
  std::string Query(const std::string& sql) {
    // Stays null when the statement does not compile, for instance because the table is absent;
    // finalizing null does nothing, so one exit serves both outcomes.
    sqlite3_stmt* s = nullptr;
    std::string out = "<none>";
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      out = text != nullptr ? text : "<null>";
    }
    sqlite3_finalize(s);
    return out;
  }
  // The key is pasted between single quotes, so it must not contain one itself.
  std::string IntOf(const std::string& key) { return Query("SELECT ival FROM prefs WHERE key = '" + key + "'"); }
  std::string RowCount() { return Query("SELECT count(*) FROM prefs"); }

 private:
  sqlite3* db_ = nullptr;
};

// Googletest builds a new fixture for each test, so files made by one test are not seen by the
// next.
class PrefStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in this buffer with the name it chose, so the string must be
    // writable and is read back afterwards as the directory's path.
    std::string pattern = (fs::temp_directory_path() / "prefstore-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // The error_code form keeps a failed removal from throwing out of the teardown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  std::string DbPath() const { return (dir_ / "prefs.db").string(); }
  std::string BakPath() const { return DbPath() + ".bak"; }

  // Files in the directory whose name starts with `prefix`.
  std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_)) {
      // A search from the right that may start no later than position 0 can match only at the very
      // beginning, so "prefs.db.damaged-" does not pick up "prefs.db.bak.damaged-". The directory
      // is listed in no fixed order, so callers check the count before using an element.
      if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path().string());
    }
    return out;
  }

  static void WriteGarbage(const std::string& path, std::streamoff offset, size_t bytes) {
    // Opening for both reading and writing needs an existing file and does not truncate it: the
    // bytes outside the overwritten range stay as they were.
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(f.good()) << path;
    f.seekp(offset);
    // A fixed pattern (11, 48, 85 and so on) rather than random bytes, so a failing run can be
    // repeated exactly.
    for (size_t i = 0; i < bytes; ++i) f.put(static_cast<char>((i * 37 + 11) & 0xff));
  }

  // A file with one saved key and a last good copy holding it.
  void MakeSavedFile() {
    // There is no Flush on purpose: the store's destructor at the end of the method puts both keys
    // into the file, and by then the copy holds them as well. Tests that damage the file
    // afterwards rely on that copy.
    PrefStore store;
    ASSERT_TRUE(store.Open(DbPath()));
    store.SetInt("Grade", 7);
    store.SetString("LastTimeKey", "1700000000");
  }

  fs::path dir_;
};

TEST_F(PrefStoreTest, MemoryStoreKeepsValuesWithoutFile) {
  PrefStore store;
  EXPECT_FALSE(store.IsPersistent());
  store.SetInt("a", 3);
  EXPECT_EQ(store.GetInt("a"), 3);
  // Without a file there is nowhere to write to, so a change never counts as pending.
  EXPECT_FALSE(store.HasPending());
  store.Tick(100.0);
  store.Flush();
  EXPECT_EQ(store.GetInt("a"), 3);
}

// One sequence of writes to the key "k" and what each getter must answer afterwards; nullopt means
// the getter must find nothing. `set` is a plain function pointer, so the lambdas cannot capture.
struct TypeCase {
  const char* name;
  void (*set)(PrefStore&);
  std::optional<int32_t> asInt;
  std::optional<float> asFloat;
  std::optional<std::string> asString;
};

// Getters do not convert: the text "42" is no whole number 42, and 42 is no float. The cases that
// write twice show that the later write replaces the type together with the value.
const TypeCase kTypeCases[] = {
    {"int", [](PrefStore& s) { s.SetInt("k", 42); }, 42, std::nullopt, std::nullopt},
    {"float", [](PrefStore& s) { s.SetFloat("k", 2.5f); }, std::nullopt, 2.5f, std::nullopt},
    {"string", [](PrefStore& s) { s.SetString("k", "42"); }, std::nullopt, std::nullopt, "42"},
    {"int then string",
     [](PrefStore& s) {
       s.SetInt("k", 1);
       s.SetString("k", "x");
     },
     std::nullopt, std::nullopt, "x"},
    {"string then float",
     [](PrefStore& s) {
       s.SetString("k", "x");
       s.SetFloat("k", -1.0f);
     },
     std::nullopt, -1.0f, std::nullopt},
    {"float then int",
     [](PrefStore& s) {
       s.SetFloat("k", 1.0f);
       // Zero is a stored value like others: GetInt must answer 0, not nullopt.
       s.SetInt("k", 0);
     },
     0, std::nullopt, std::nullopt},
};

TEST_F(PrefStoreTest, GettersAnswerOnlyForTheStoredTypeInMemoryAndAfterReopen) {
  for (const TypeCase& c : kTypeCases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    fs::remove(DbPath(), ec);
    {
      // This store is gone before the file is reopened, so the second round of checks reads what
      // was saved, not what was in memory.
      PrefStore store;
      ASSERT_TRUE(store.Open(DbPath()));
      c.set(store);
      EXPECT_EQ(store.Size(), 1u);
      // Both sides are optionals, so an empty expectation demands an empty answer.
      EXPECT_EQ(store.GetInt("k"), c.asInt);
      EXPECT_EQ(store.GetFloat("k"), c.asFloat);
      EXPECT_EQ(store.GetString("k"), c.asString);
    }
    PrefStore reopened;
    ASSERT_TRUE(reopened.Open(DbPath()));
    EXPECT_EQ(reopened.Size(), 1u);
    EXPECT_EQ(reopened.GetInt("k"), c.asInt);
    EXPECT_EQ(reopened.GetFloat("k"), c.asFloat);
    EXPECT_EQ(reopened.GetString("k"), c.asString);
  }
}

TEST_F(PrefStoreTest, EdgeValuesSurviveReopen) {
  // The explicit length 3 keeps the zero byte and the "b"; built from the pointer alone, the
  // string would end after "a".
  const std::string withNul("a\0b", 3);
  {
    PrefStore store;
    ASSERT_TRUE(store.Open(DbPath()));
    store.SetInt("min", std::numeric_limits<int32_t>::min());
    store.SetInt("max", std::numeric_limits<int32_t>::max());
    // The smallest positive float. A double holds every float exactly, so the value can pass
    // through SQLite's 8-byte REAL and still compare equal.
    store.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    store.SetFloat("inf", -std::numeric_limits<float>::infinity());
    // SQLite stores a NaN bound as a double as NULL, so NaN can get lost where other floats
    // survive.
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.SetString("", "empty key");
    store.SetString("empty", "");
    store.SetString("nul", withNul);
    // The apostrophe would end a quoted SQL literal, and the value has letters of more than one
    // byte in UTF-8.
    store.SetString("quote'key", "Zanbury \xC3\xA9t\xC3\xA9");
  }
  PrefStore store;
  ASSERT_TRUE(store.Open(DbPath()));
  EXPECT_EQ(store.Size(), 9u);
  EXPECT_EQ(store.GetInt("min"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(store.GetInt("max"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(store.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(store.GetFloat("inf"), -std::numeric_limits<float>::infinity());
  // NaN is not equal to itself, so EXPECT_EQ cannot check it. Presence comes first, because
  // reading an empty optional is undefined.
  ASSERT_TRUE(store.GetFloat("nan").has_value());
  EXPECT_TRUE(std::isnan(*store.GetFloat("nan")));
  EXPECT_EQ(store.GetString(""), "empty key");
  EXPECT_EQ(store.GetString("empty"), "");
  EXPECT_EQ(store.GetString("nul"), withNul);
  EXPECT_EQ(store.GetString("quote'key"), "Zanbury \xC3\xA9t\xC3\xA9");
}

TEST_F(PrefStoreTest, DeleteKeyAndDeleteAllReachTheFile) {
  {
    PrefStore store;
    ASSERT_TRUE(store.Open(DbPath()));
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    // Puts both rows into the file, so the deletes below have to remove real rows and not merely
    // cancel pending writes.
    store.Flush();
    store.DeleteKey("a");
    store.DeleteKey("never-there");
    EXPECT_FALSE(store.HasKey("a"));
    store.DeleteKey("b");
    store.SetInt("b", 9);  // written again before the flush: the new value wins
  }
  {
    PrefStore store;
    ASSERT_TRUE(store.Open(DbPath()));
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("b"), 9);

    // A key another user of the store wrote behind this one's back goes too.
    RawDb raw(DbPath());
    ASSERT_TRUE(raw.Exec("INSERT INTO prefs(key, kind, ival) VALUES('Simu_increaseProperty', 1, 5)"));
    // The store loaded its keys before the raw insert and does not know that row, so deleting its
    // known keys one by one would leave it behind.
    store.DeleteAll();
    EXPECT_EQ(store.Size(), 0u);
    EXPECT_FALSE(store.GetInt("b").has_value());
    store.SetInt("after", 3);
    store.Flush();
    // "b" and the foreign row are gone while "after" is there: within one flush the clearing has
    // to come before the new write, or "after" would be wiped too.
    EXPECT_EQ(raw.RowCount(), "1");
    EXPECT_EQ(raw.IntOf("after"), "3");
  }
  PrefStore store;
  ASSERT_TRUE(store.Open(DbPath()));
  EXPECT_EQ(store.Size(), 1u);
  EXPECT_EQ(store.GetInt("after"), 3);
}

// Many keys (the hash index grows several times), keys that are prefixes of others, deletes and
// writes again: every read agrees with a plain map of what was written, before and after reopening.
TEST_F(PrefStoreTest, ManyKeysReadAsWrittenThroughDeletesAndReopen) {
  std::map<std::string, std::variant<int32_t, std::string>> model;
  // Walks through all 3000 possible keys, not only those in the model, so a deleted key that still
  // answers is caught as well.
  auto check = [&](const PrefStore& store) {
    EXPECT_EQ(store.Size(), model.size());
    for (int i = 0; i < 3000; ++i) {
      const std::string key = "Station_" + std::to_string(i);
      auto it = model.find(key);
      if (it == model.end()) {
        EXPECT_FALSE(store.HasKey(key)) << key;
      } else if (auto* v = std::get_if<int32_t>(&it->second)) {
        EXPECT_EQ(store.GetInt(key), *v) << key;
      } else {
        EXPECT_EQ(store.GetString(key), std::get<std::string>(it->second)) << key;
      }
    }
  };
  {
    PrefStore store;
    ASSERT_TRUE(store.Open(DbPath()));
    for (int i = 0; i < 3000; ++i) {
      const std::string key = "Station_" + std::to_string(i);  // "Station_1" is a prefix of "Station_12"
      store.SetInt(key, i);
      model[key] = i;
    }
    // Removes 1000 of the 3000 keys.
    for (int i = 0; i < 3000; i += 3) {
      const std::string key = "Station_" + std::to_string(i);
      store.DeleteKey(key);
      model.erase(key);
    }
    // Multiples of 21 come back after their delete, the other multiples of 7 turn from number to
    // text: 21 was deleted and is now "s21", 7 was 7 and is now "s7". That leaves 2000 keys plus
    // 143 returned ones, 2143 in all.
    for (int i = 0; i < 3000; i += 7) {
      const std::string key = "Station_" + std::to_string(i);
      store.SetString(key, "s" + std::to_string(i));
      model[key] = "s" + std::to_string(i);
    }
    check(store);
  }
  PrefStore store;
  ASSERT_TRUE(store.Open(DbPath()));
  check(store);
}

TEST_F(PrefStoreTest, TickWritesTheOldestChangeOnceItIsOneSecondOld) {
  PrefStore store;
  ASSERT_TRUE(store.Open(DbPath()));
  RawDb raw(DbPath());
  // Tick is the store's only clock here. A change counts from the last time it was told, so "a"
  // below dates from 100.0.
  store.Tick(100.0);
  store.SetInt("a", 1);
  store.Tick(100.5);
  store.SetInt("b", 2);  // a later change does not postpone the first one
  store.Tick(100.99);
  EXPECT_TRUE(store.HasPending());
  EXPECT_EQ(raw.IntOf("a"), "<none>");
  // Exactly one second is enough. "b" is only half a second old but goes out in the same write.
  store.Tick(101.0);
  EXPECT_FALSE(store.HasPending());
  EXPECT_EQ(raw.IntOf("a"), "1");
  EXPECT_EQ(raw.IntOf("b"), "2");

  // The next change starts its own second.
  store.Tick(105.0);
  store.DeleteAll();
  store.Tick(105.9);
  // The store is already empty, but the file keeps both rows until the delete is a second old.
  EXPECT_EQ(raw.RowCount(), "2");
  store.Tick(106.0);
  EXPECT_EQ(raw.RowCount(), "0");
}

TEST_F(PrefStoreTest, WritingAnUnchangedValueLeavesNothingPending) {
  PrefStore store;
  ASSERT_TRUE(store.Open(DbPath()));
  store.SetInt("a", 1);
  store.SetString("s", "x");
  store.Flush();
  store.SetInt("a", 1);
  store.SetString("s", "x");
  EXPECT_FALSE(store.HasPending());
  // Equal as a number but of another type, so it counts as a change.
  store.SetFloat("a", 1.0f);
  EXPECT_TRUE(store.HasPending());
}

TEST_F(PrefStoreTest, AFoundValueFollowsItsKeyUntilTheKeysChange) {
  PrefStore store;
  ASSERT_TRUE(store.Open(DbPath()));
  store.SetInt("level", 3);
  store.SetString("gold", "100");
  // Callers may keep such a pointer and read new values through it for as long as KeysVersion
  // stays the same.
  const engine::PrefValue* level = store.Find("level");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(store.Find("absent"), nullptr);
  struct Case {
    const char* what;
    std::function<void(PrefStore&)> write;
    // True when the write adds or removes a key, or reloads the file. The version must then move,
    // which tells holders of a pointer from Find to look it up again.
    bool keysChange;
  };
  // The cases run in order on one store and build on each other: "gold" is deleted once as a
  // present key and once as an absent one. The case that reads through `level` has to stay before
  // the first one that changes the keys, since the pointer may not be used after that.
  const Case cases[] = {
      {"a whole number changed", [](PrefStore& s) { s.SetInt("level", 4); }, false},
      {"a text over a text", [](PrefStore& s) { s.SetString("gold", "200"); }, false},
      {"a text over a text, in place", [](PrefStore& s) { s.SetText("gold", "300"); }, false},
      {"a text over the whole number", [](PrefStore& s) { s.SetString("level", "4"); }, false},
      {"a float over it", [](PrefStore& s) { s.SetFloat("level", 2.5f); }, false},
      {"the whole number back", [](PrefStore& s) { s.SetInt("level", 7); }, false},
      {"(read through the place)", [&level](PrefStore&) { EXPECT_EQ(std::get<int32_t>(*level), 7); }, false},
      {"a new whole number", [](PrefStore& s) { s.SetInt("other", 1); }, true},
      {"a new text, in place", [](PrefStore& s) { s.SetText("name", "a"); }, true},
      {"a key deleted", [](PrefStore& s) { s.DeleteKey("gold"); }, true},
      {"an absent key deleted", [](PrefStore& s) { s.DeleteKey("gold"); }, false},
      {"every key deleted", [](PrefStore& s) { s.DeleteAll(); }, true},
      {"the file opened again", [this](PrefStore& s) { s.Open(DbPath()); }, true},
  };
  bool found = true;  // `level` still points into the store
  for (const Case& c : cases) {
    const uint64_t before = store.KeysVersion();
    c.write(store);
    EXPECT_EQ(store.KeysVersion() != before, c.keysChange) << c.what;
    // From here on `level` may point at nothing valid, so it is not compared again in the
    // remaining cases.
    if (c.keysChange) found = false;
    if (found) {
      EXPECT_EQ(level, store.Find("level")) << c.what;  // the same place, showing the value now stored
    }
  }
  EXPECT_EQ(store.Find("level"), nullptr);  // every key went, in the file too
  // In place or not, a text reads back the same and is written to the file.
  store.SetText("gold", "12345678901234567890");
  // One character over twenty: a text replaced in place must not keep the tail of the longer one.
  store.SetText("gold", "1");
  store.Flush();
  EXPECT_EQ(store.GetString("gold"), "1");
  // The temporary connection closes at the end of this statement.
  EXPECT_EQ(RawDb(DbPath()).Query("SELECT sval FROM prefs WHERE key = 'gold'"), "1");
  // A store made later never repeats an earlier one's version.
  const uint64_t last = store.KeysVersion();
  PrefStore fresh;
  // Someone who remembers a version may be handed another store; a repeated number would make an
  // old pointer look current. Zero is not given to a new store, so it can stand for "nothing
  // looked up yet".
  EXPECT_NE(fresh.KeysVersion(), last);
  EXPECT_NE(fresh.KeysVersion(), 0u);
}

TEST_F(PrefStoreTest, ClockGoingBackRestartsTheWait) {
  PrefStore store;
  ASSERT_TRUE(store.Open(DbPath()));
  store.Tick(50.0);
  store.SetInt("a", 1);
  // Counted from 50.0 the change would be due at 51.0, 41 seconds away on the new clock. The wait
  // starts over at 10.0 instead, so 10.5 is too early and 11.0 writes.
  store.Tick(10.0);
  EXPECT_TRUE(store.HasPending());
  store.Tick(10.5);
  EXPECT_TRUE(store.HasPending());
  store.Tick(11.0);
  EXPECT_FALSE(store.HasPending());
}

TEST_F(PrefStoreTest, OpeningAnotherFileFlushesTheFirst) {
  // The directory "sub" does not exist yet; Open has to create it.
  const std::string other = (dir_ / "sub" / "other.db").string();
  PrefStore store;
  ASSERT_TRUE(store.Open(DbPath()));
  store.SetInt("a", 1);
  // Opening a second file must first write what is pending for the first and then forget its keys,
  // or "a" would be lost or carried over into the wrong file.
  ASSERT_TRUE(store.Open(other));
  EXPECT_EQ(store.Path(), other);
  EXPECT_FALSE(store.HasKey("a"));
  RawDb raw(DbPath());
  EXPECT_EQ(raw.IntOf("a"), "1");
}

TEST_F(PrefStoreTest, OpenLogsTheFileAndItsKeyCount) {
  MakeSavedFile();
  // Created after the helper, so it holds only the lines of the open being tested.
  LogCapture cap;
  PrefStore store;
  ASSERT_TRUE(store.Open(DbPath()));
  EXPECT_EQ(cap.Count(LogLevel::Info, "prefs: opened " + DbPath() + " (2 keys)"), 1);
}

TEST_F(PrefStoreTest, RowsNoStoreWritesAreSkippedWithAWarning) {
  MakeSavedFile();
  {
    RawDb raw(DbPath());
    // 9 is not a kind the store knows. Kind 1 is a whole number, but 1099511627776 is 2 to the
    // power of 40 and does not fit into 32 bits. Each bad row costs only itself: "Grade" still
    // loads.
    ASSERT_TRUE(raw.Exec("INSERT INTO prefs(key, kind, ival) VALUES('odd', 9, 1), ('huge', 1, 1099511627776)"));
  }
  LogCapture cap;
  PrefStore store;
  ASSERT_TRUE(store.Open(DbPath()));
  EXPECT_EQ(cap.Count(LogLevel::Warn, "prefs: " + DbPath() + " holds an unreadable value for key \"odd\"; ignored"), 1);
  EXPECT_EQ(cap.Count(LogLevel::Warn, "prefs: " + DbPath() + " holds an unreadable value for key \"huge\"; ignored"),
            1);
  EXPECT_EQ(store.GetInt("Grade"), 7);
  EXPECT_FALSE(store.HasKey("odd"));
}

TEST_F(PrefStoreTest, FileThatIsNotADatabaseIsMovedAsideAndTheLastGoodCopyRestored) {
  MakeSavedFile();
  ASSERT_TRUE(fs::exists(BakPath()));
  const std::string garbage = "this is no database, just bytes that happen to be here";
  { std::ofstream(DbPath(), std::ios::binary | std::ios::trunc) << garbage; }
  LogCapture cap;
  PrefStore store;
  // Damage that could be repaired is no failure: Open returns true and the store goes on writing
  // to the file.
  EXPECT_TRUE(store.Open(DbPath()));
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_EQ(store.GetInt("Grade"), 7);
  EXPECT_EQ(store.GetString("LastTimeKey"), "1700000000");

  // The end of the new name is chosen by the store, so the file is found by its beginning.
  const auto moved = FilesStartingWith("prefs.db.damaged-");
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(fs::file_size(moved[0]), garbage.size());  // the damaged bytes are kept as they were
  EXPECT_EQ(cap.Count(LogLevel::Warn, "prefs: " + DbPath() +
                                          " failed its integrity check (file is not a database); moved aside to " +
                                          moved[0] + ", restored the last good copy " + BakPath()),
            1);
}

TEST_F(PrefStoreTest, FileWithDamagedPagesIsMovedAsideAndTheLastGoodCopyRestored) {
  MakeSavedFile();
  // Two pages of 4096 bytes must be there, or the garbage would lengthen the file instead of
  // damaging it. The first page with its header and schema stays whole, so the damage lies deeper
  // than in a file that is no database at all.
  ASSERT_GE(fs::file_size(DbPath()), 8192u);
  WriteGarbage(DbPath(), 4096, 4096);  // the whole second page: the root of the prefs table
  LogCapture cap;
  PrefStore store;
  EXPECT_TRUE(store.Open(DbPath()));
  EXPECT_EQ(store.GetInt("Grade"), 7);

  const auto moved = FilesStartingWith("prefs.db.damaged-");
  ASSERT_EQ(moved.size(), 1u);
  const std::string head = "prefs: " + DbPath() + " failed its integrity check (";
  const std::string tail = "); moved aside to " + moved[0] + ", restored the last good copy " + BakPath();
  ASSERT_EQ(cap.Lines().size(), 2u);  // the warning, then the "opened" line
  const engine::LogLine& line = cap.Lines()[0];
  EXPECT_EQ(line.level, LogLevel::Warn);
  EXPECT_EQ(line.text.rfind(head, 0), 0u) << line.text;
  // This also keeps the subtraction below from going under zero, which would wrap round for an
  // unsigned size.
  ASSERT_GT(line.text.size(), head.size() + tail.size()) << line.text;  // SQLite's own words in between
  EXPECT_EQ(line.text.substr(line.text.size() - tail.size()), tail) << line.text;
}

TEST_F(PrefStoreTest, DamagedFileWithoutACopyStartsEmpty) {
  MakeSavedFile();
  fs::remove(BakPath());
  // The first 100 bytes are SQLite's file header; without its signature the file is not taken for
  // a database.
  WriteGarbage(DbPath(), 0, 100);
  LogCapture cap;
  PrefStore store;
  EXPECT_TRUE(store.Open(DbPath()));
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_EQ(store.Size(), 0u);
  const auto moved = FilesStartingWith("prefs.db.damaged-");
  ASSERT_EQ(moved.size(), 1u);
  // Lost progress is logged as an error, while a successful restore is only a warning.
  EXPECT_EQ(cap.Count(LogLevel::Error, "prefs: " + DbPath() +
                                           " failed its integrity check (file is not a database); moved aside to " +
                                           moved[0] + ", no last good copy to restore, starting empty"),
            1);
  // The fresh file works and becomes the new last good copy.
  store.SetInt("a", 1);
  store.Flush();
  EXPECT_TRUE(fs::exists(BakPath()));
}

TEST_F(PrefStoreTest, DamagedFileWithADamagedCopyMovesBothAsideAndStartsEmpty) {
  MakeSavedFile();
  WriteGarbage(DbPath(), 0, 100);
  WriteGarbage(BakPath(), 0, 100);
  LogCapture cap;
  PrefStore store;
  EXPECT_TRUE(store.Open(DbPath()));
  EXPECT_EQ(store.Size(), 0u);
  const auto moved = FilesStartingWith("prefs.db.damaged-");
  // The damaged copy is kept under a name of its own, so neither file is thrown away.
  const auto bakMoved = FilesStartingWith("prefs.db.bak.damaged-");
  ASSERT_EQ(moved.size(), 1u);
  ASSERT_EQ(bakMoved.size(), 1u);
  EXPECT_EQ(cap.Count(LogLevel::Error, "prefs: " + DbPath() +
                                           " failed its integrity check (file is not a database); moved aside to " +
                                           moved[0] + ", the last good copy " + BakPath() +
                                           " is damaged too (file is not a database) and was moved aside to " +
                                           bakMoved[0] + ", starting empty"),
            1);
}

TEST_F(PrefStoreTest, StaleWriteAheadLogMovesAsideWithTheDamagedFile) {
  MakeSavedFile();
  WriteGarbage(DbPath(), 0, 100);
  { std::ofstream(DbPath() + "-wal", std::ios::binary) << "old log"; }
  // SQLite finds a write-ahead log by the database's name. Left in place, this one would sit
  // beside the restored copy although it belongs to the damaged file.
  PrefStore store;
  EXPECT_TRUE(store.Open(DbPath()));
  EXPECT_EQ(store.GetInt("Grade"), 7);
  const auto moved = FilesStartingWith("prefs.db.damaged-");
  ASSERT_EQ(moved.size(), 2u);  // the file and its log, under one name
}

TEST_F(PrefStoreTest, UnopenablePathFallsBackToMemory) {
  { std::ofstream(dir_ / "blocker") << "a file where a directory should be"; }
  // A parent that is a regular file, a path that is itself a directory, and no path at all.
  const std::string paths[] = {(dir_ / "blocker" / "prefs.db").string(), dir_.string(), ""};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    LogCapture cap;
    PrefStore store;
    EXPECT_FALSE(store.Open(path));
    EXPECT_FALSE(store.IsPersistent());
    // SQLite would take an empty path as a request for a temporary database and succeed, so the
    // store has to turn it down itself with its own reason.
    const std::string reason = path.empty() ? "no path given" : "unable to open database file";
    EXPECT_EQ(cap.Count(LogLevel::Error, "prefs: cannot open " + path + " (" + reason +
                                             "); running on memory, progress will not be kept"),
              1);
    store.SetInt("a", 5);
    store.Tick(1000.0);
    EXPECT_EQ(store.GetInt("a"), 5);
    EXPECT_FALSE(store.HasPending());
  }
}

TEST_F(PrefStoreTest, FailedWriteKeepsTheChangesPendingUntilItWorksAgain) {
  PrefStore store;
  ASSERT_TRUE(store.Open(DbPath()));
  RawDb raw(DbPath());
  // The trigger is stored in the database file, so it also stops inserts made through the store's
  // own connection, and its text arrives as SQLite's error message.
  ASSERT_TRUE(raw.Exec("CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'disk full'); END"));

  LogCapture cap;
  store.Tick(10.0);
  store.SetInt("a", 1);
  store.SetInt("b", 2);
  store.Tick(11.0);
  EXPECT_TRUE(store.HasPending());
  EXPECT_EQ(store.GetInt("a"), 1);
  // Both keys go out in one transaction, so a failure leaves neither of them in the file.
  EXPECT_EQ(raw.RowCount(), "0");  // nothing half-written
  const std::string error = "prefs: cannot write " + DbPath() +
                            " (disk full); the changes stay pending and are retried";
  EXPECT_EQ(cap.Count(LogLevel::Error, error), 1);

  store.Tick(11.5);  // a lasting fault is retried a second later, and logged once
  store.Tick(12.0);
  EXPECT_EQ(cap.Count(LogLevel::Error, error), 1);
  EXPECT_TRUE(store.HasPending());

  ASSERT_TRUE(raw.Exec("DROP TRIGGER refuse"));
  // The fault is gone, but the last attempt was at 12.0, so the next one is not due until 13.0.
  store.Tick(12.5);
  EXPECT_TRUE(store.HasPending());
  store.Tick(13.0);
  EXPECT_FALSE(store.HasPending());
  EXPECT_EQ(cap.Count(LogLevel::Info, "prefs: writing " + DbPath() + " works again; the pending changes are saved"), 1);
  EXPECT_EQ(raw.IntOf("a"), "1");
  EXPECT_EQ(raw.IntOf("b"), "2");
}

TEST_F(PrefStoreTest, FailedDeleteAllStaysPending) {
  MakeSavedFile();
  PrefStore store;
  ASSERT_TRUE(store.Open(DbPath()));
  RawDb raw(DbPath());
  // With a delete trigger on the table SQLite removes the rows one at a time, so the trigger fires
  // even when the whole table is cleared.
  ASSERT_TRUE(raw.Exec("CREATE TRIGGER refuse BEFORE DELETE ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END"));
  store.DeleteAll();
  // Flush tries at once, without waiting for a tick.
  store.Flush();
  EXPECT_TRUE(store.HasPending());
  // In memory the keys are gone, yet the file still has both, so the clearing must be remembered
  // until it succeeds.
  EXPECT_EQ(raw.RowCount(), "2");
  ASSERT_TRUE(raw.Exec("DROP TRIGGER refuse"));
  store.Flush();
  EXPECT_FALSE(store.HasPending());
  EXPECT_EQ(raw.RowCount(), "0");
}

TEST_F(PrefStoreTest, ChangesThatCannotBeWrittenAtCloseAreReported) {
  {
    LogCapture cap;
    // Held by pointer so that the test can destroy it while the log capture and the trigger are
    // still in place.
    auto store = std::make_unique<PrefStore>();
    ASSERT_TRUE(store->Open(DbPath()));
    RawDb raw(DbPath());
    ASSERT_TRUE(raw.Exec("CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END"));
    store->SetInt("a", 1);
    store->SetInt("b", 1);
    store.reset();
    // The number counts the keys whose last value did not reach the file.
    EXPECT_EQ(cap.Count(LogLevel::Error, "prefs: 2 changes to " + DbPath() + " could not be written and are lost"), 1);
  }
}

std::string ReadAll(const std::string& path) {
  // A file that cannot be opened reads as an empty string, the same as an empty file.
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A real write-ahead log, as a process killed before its checkpoint leaves one.
std::string MakeWriteAheadLog(const fs::path& dir) {
  // The name does not start with "prefs.db", so the clean-up between the cases leaves this file
  // alone.
  const std::string other = (dir / "source.db").string();
  sqlite3* db = nullptr;
  sqlite3_open(other.c_str(), &db);
  // "Grade" is 9 in this log and 7 in the saved file, so a test can tell whether its value came
  // from the log or from the copy.
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, ival INTEGER, rval "
               "REAL, sval TEXT); INSERT INTO prefs VALUES('Grade', 1, 9, NULL, NULL)",
               nullptr, nullptr, nullptr);
  // Has to be read while the connection is open, since closing the last connection normally folds
  // the log into the database and deletes it.
  std::string wal = ReadAll(other + "-wal");
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close(db);
  return wal;
}

unsigned ModeOf(const std::string& path) {
  struct stat st {};
  // The mask drops the file type and keeps the permission bits. A file that cannot be examined
  // gives 0, which matches none of the expected modes.
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Files that hold none of the store's keys: opened as a new game they would soon replace the last
// good copy with nothing, so each is set aside untouched and the copy restored.
TEST_F(PrefStoreTest, FileWithoutTheStoresKeysIsSetAsideWhileTheLastGoodCopyHasThem) {
  struct Case {
    const char* name;
    std::string verdict;  // the words after the path in the log line
    bool keepsWal;
  };
  const std::string wal = MakeWriteAheadLog(dir_);
  ASSERT_FALSE(wal.empty());
  const Case cases[] = {
      {"empty file", "holds no saved keys while its last good copy holds 2", false},
      {"another program's database", "is another program's database (it has no prefs table)", false},
      {"empty file beside a write-ahead log",
       "is empty beside a write-ahead log of " + std::to_string(wal.size()) + " bytes", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the database, its copies and the files set aside by the previous case, so the counts
    // below start from nothing.
    for (const auto& e : fs::directory_iterator(dir_)) {
      if (e.path().filename().string().rfind("prefs.db", 0) == 0) fs::remove(e.path());
    }
    MakeSavedFile();
    fs::remove(DbPath() + "-wal");
    fs::remove(DbPath() + "-shm");
    // Zero bytes is a valid empty database to SQLite, so an integrity check alone would not object
    // to it.
    WriteAll(DbPath(), "");
    if (c.keepsWal) WriteAll(DbPath() + "-wal", wal);
    if (std::string(c.name) == "another program's database") {
      // The other program's database has to start without a file, so the empty one made above goes
      // first.
      fs::remove(DbPath());
      RawDb other(DbPath());
      ASSERT_TRUE(other.Exec("CREATE TABLE notes(t TEXT); INSERT INTO notes VALUES('shopping list')"));
    }
    const std::string before = ReadAll(DbPath());

    LogCapture cap;
    PrefStore store;
    EXPECT_TRUE(store.Open(DbPath()));
    // 7 comes from the copy; 9 would mean that the log beside the empty file had been replayed.
    EXPECT_EQ(store.GetInt("Grade"), 7);
    EXPECT_EQ(store.GetString("LastTimeKey"), "1700000000");

    std::vector<std::string> moved;
    for (const std::string& f : FilesStartingWith("prefs.db.damaged-")) {
      // A log that was moved along carries the same name with "-wal" added; leaving it out keeps
      // the count at one main file per case.
      if (f.size() < 4 || f.substr(f.size() - 4) != "-wal") moved.push_back(f);
    }
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(ReadAll(moved[0]), before);  // kept exactly as found
    if (c.keepsWal) {
      EXPECT_EQ(ReadAll(moved[0] + "-wal"), wal);
    }
    EXPECT_EQ(cap.Count(LogLevel::Warn, "prefs: " + DbPath() + " " + c.verdict + "; moved aside to " + moved[0] +
                                            ", restored the last good copy " + BakPath()),
              1);
    // The restored store is the last good copy from now on, and it still holds the progress.
    store.Checkpoint();
    EXPECT_EQ(RawDb(BakPath()).IntOf("Grade"), "7");
  }
}

TEST_F(PrefStoreTest, FileWithoutKeysAndNoCopyWithKeysOpensAsANewGameButAForeignOneIsNeverWritten) {
  {
    LogCapture cap;
    // There is no copy with keys, so nothing can be lost and the empty file is simply a new game.
    WriteAll(DbPath(), "");
    PrefStore store;
    EXPECT_TRUE(store.Open(DbPath()));
    EXPECT_EQ(store.Size(), 0u);
    EXPECT_TRUE(FilesStartingWith("prefs.db.damaged-").empty());
    EXPECT_FALSE(cap.Contains("moved aside"));
  }
  // Starts over in an empty directory, so no copy from the first half can affect the second.
  fs::remove_all(dir_);
  fs::create_directory(dir_);
  {
    RawDb other(DbPath());
    ASSERT_TRUE(other.Exec("CREATE TABLE notes(t TEXT); INSERT INTO notes VALUES('shopping list')"));
  }
  LogCapture cap;
  PrefStore store;
  EXPECT_TRUE(store.Open(DbPath()));
  const auto moved = FilesStartingWith("prefs.db.damaged-");
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(RawDb(moved[0]).Query("SELECT t FROM notes"), "shopping list");
  // The store must not have created its own table in the foreign file before recognizing it.
  EXPECT_EQ(RawDb(moved[0]).Query("SELECT count(*) FROM sqlite_master WHERE name = 'prefs'"), "0");
  EXPECT_EQ(cap.Count(LogLevel::Error, "prefs: " + DbPath() +
                                           " is another program's database (it has no prefs table); moved aside to " +
                                           moved[0] + ", no last good copy to restore, starting empty"),
            1);
}

TEST_F(PrefStoreTest, TheOlderCopyRestoresWhenTheLastGoodCopyIsDamagedToo) {
  MakeSavedFile();
  {
    PrefStore again;
    ASSERT_TRUE(again.Open(DbPath()));
    // Closing this second session puts 8 into the newest copy and pushes the one with 7 down to
    // ".bak.1".
    again.SetInt("Grade", 8);
  }  // now .bak.1 holds 7
  ASSERT_EQ(RawDb(BakPath() + ".1").IntOf("Grade"), "7");
  WriteGarbage(DbPath(), 0, 100);
  WriteGarbage(BakPath(), 0, 100);
  LogCapture cap;
  PrefStore store;
  EXPECT_TRUE(store.Open(DbPath()));
  // The newest copy held 8 but is damaged, so the value falls back one generation to 7.
  EXPECT_EQ(store.GetInt("Grade"), 7);
  EXPECT_EQ(FilesStartingWith("prefs.db.bak.damaged-").size(), 1u);
  EXPECT_TRUE(cap.Contains(", restored the older copy " + BakPath() + ".1"));
}

TEST_F(PrefStoreTest, TheLastGoodCopyFollowsThePlayEveryFewMinutesInTwoGenerations) {
  PrefStore store;
  ASSERT_TRUE(store.Open(DbPath()));
  store.Tick(0.0);
  store.SetInt("Grade", 1);
  store.Tick(2.0);
  EXPECT_EQ(RawDb(DbPath()).IntOf("Grade"), "1");
  EXPECT_EQ(RawDb(BakPath()).IntOf("Grade"), "<none>");  // not yet: the copy is from the open
  store.Tick(PrefStore::kCopyEverySeconds - 1);
  EXPECT_EQ(RawDb(BakPath()).IntOf("Grade"), "<none>");
  // The refresh is due once the whole interval has passed, the boundary included.
  store.Tick(PrefStore::kCopyEverySeconds);
  EXPECT_EQ(RawDb(BakPath()).IntOf("Grade"), "1");
  store.SetInt("Grade", 2);
  // One tick does both jobs, and the order matters: the pending 2 is written first and the copy
  // made after it, or the copy would still hold 1.
  store.Tick(2 * PrefStore::kCopyEverySeconds);
  EXPECT_EQ(RawDb(BakPath()).IntOf("Grade"), "2");
  EXPECT_EQ(RawDb(BakPath() + ".1").IntOf("Grade"), "1");
  // Going to the background refreshes it at once.
  store.SetInt("Grade", 3);
  // Writes what is pending and renews the copy without waiting for either interval.
  EXPECT_TRUE(store.Checkpoint());
  EXPECT_EQ(RawDb(BakPath()).IntOf("Grade"), "3");
}

TEST_F(PrefStoreTest, CopiesAKilledRefreshLeftBehindAreRemovedAtOpen) {
  MakeSavedFile();
  // An unfinished copy, the journal SQLite keeps beside it, and an unfinished file next to the
  // main one. None of them may be taken for a good copy.
  for (const std::string& tmp : {BakPath() + ".tmp", BakPath() + ".tmp-journal", DbPath() + ".tmp"})
    WriteAll(tmp, "half");
  LogCapture cap;
  PrefStore store;
  ASSERT_TRUE(store.Open(DbPath()));
  EXPECT_TRUE(FilesStartingWith("prefs.db.bak.tmp").empty());
  EXPECT_TRUE(FilesStartingWith("prefs.db.tmp").empty());
  EXPECT_TRUE(cap.Contains("prefs: removed the unfinished copy " + BakPath() + ".tmp"));
}

// A session ended by SIGKILL five minutes in, whose file is then damaged, comes back from a copy
// made a few minutes before the kill, not from the session's start.
TEST_F(PrefStoreTest, AKilledSessionThenDamagedRestoresToWithinAFewMinutesOfTheKill) {
  // The child reports through this pipe that it has finished all its steps, so the kill comes at a
  // known point.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  constexpr int kStepsPerSecond = 10;
  constexpr int kSeconds = 300;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    PrefStore store;
    // The child leaves through _exit, which skips destructors and the fixture's teardown;
    // otherwise it could delete the directory that the parent still needs.
    if (!store.Open(DbPath())) _exit(2);
    for (int step = 1; step <= kSeconds * kStepsPerSecond; ++step) {
      store.SetInt("PlaySteps", step);
      // Ten steps make one second of store time, so 3000 steps run from 0.1 to 300.0 without any
      // real waiting.
      store.Tick(static_cast<double>(step) / kStepsPerSecond);
    }
    const char done = 'k';
    if (write(ready[1], &done, 1) != 1) _exit(3);
    for (;;) pause();  // killed here, with the last second's writes still pending
  }
  // With the parent's writing end closed, a child that dies early makes the read below return 0
  // instead of blocking forever.
  close(ready[1]);
  char done = 0;
  ASSERT_EQ(read(ready[0], &done, 1), 1);
  close(ready[0]);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  // The first change counts from the tick at 0.1 and is written at 1.1, step 11; later writes
  // follow every ten steps, up to 2991. The next would be due at step 3001, so steps 2992 to 3000
  // die with the child.
  ASSERT_EQ(RawDb(DbPath()).IntOf("PlaySteps"), std::to_string(kSeconds * kStepsPerSecond - kStepsPerSecond + 1));

  WriteGarbage(DbPath(), 0, 100);
  // The latest writes may exist only in the log, so it goes as well and the value has to come from
  // a copy.
  fs::remove(DbPath() + "-wal");
  PrefStore store;
  ASSERT_TRUE(store.Open(DbPath()));
  const int restored = store.GetInt("PlaySteps").value_or(0);
  const int killedAt = kSeconds * kStepsPerSecond;
  // At worst the copy is one interval old, and what it holds was written up to a second late,
  // hence the extra ten steps. An absent key reads as 0 above and fails here if the bound is
  // positive.
  EXPECT_GE(restored, killedAt - static_cast<int>(PrefStore::kCopyEverySeconds * kStepsPerSecond) - kStepsPerSecond);
  EXPECT_LT(restored, killedAt);
}

TEST_F(PrefStoreTest, TheDataDirectoryIsPrivateAndSoAreItsFiles) {
  const fs::path data = dir_ / "data";
  PrefStore store;
  ASSERT_TRUE(store.Open((data / "prefs.db").string()));
  store.SetInt("a", 1);
  store.Flush();
  engine::DataDirLock lock;
  std::string error;
  ASSERT_TRUE(lock.Acquire(data.string(), &error)) << error;
  EXPECT_EQ(ModeOf(data.string()), 0700u);
  // The "-wal" and "-shm" files exist only while the database is in use, so they are checked
  // before the store closes.
  for (const char* name : {"prefs.db", "prefs.db-wal", "prefs.db-shm", "prefs.db.bak", "zanbury-rails.lock"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(fs::exists(data / name));
    EXPECT_EQ(ModeOf((data / name).string()), 0600u);
  }
  // Renewing the copy pushes the previous one down to ".bak.1", which must be just as private.
  store.Checkpoint();
  EXPECT_EQ(ModeOf((data / "prefs.db.bak.1").string()), 0600u);

  // A folder and save of an earlier version lose their group and other permissions.
  const fs::path old = dir_ / "old";
  fs::create_directory(old);
  fs::permissions(old, fs::perms(0755));
  {
    PrefStore first;
    ASSERT_TRUE(first.Open((old / "prefs.db").string()));
    first.SetInt("a", 1);
  }
  // The first store has closed, so these are the files a finished session leaves behind, now
  // readable by everyone.
  for (const auto& e : fs::directory_iterator(old)) fs::permissions(e.path(), fs::perms(0644));
  engine::MakePrivateDir(old.string());
  PrefStore again;
  ASSERT_TRUE(again.Open((old / "prefs.db").string()));
  EXPECT_EQ(ModeOf(old.string()), 0700u);
  EXPECT_EQ(ModeOf((old / "prefs.db").string()), 0600u);
  EXPECT_EQ(ModeOf((old / "prefs.db.bak").string()), 0600u);
}

TEST_F(PrefStoreTest, OneGameHoldsTheDataDirectoryAtATime) {
  engine::DataDirLock first;
  std::string error;
  ASSERT_TRUE(first.Acquire(dir_.string(), &error)) << error;
  {
    engine::DataDirLock second;
    // Refused even within the same process, which is why the message below names this test's own
    // process number.
    EXPECT_FALSE(second.Acquire(dir_.string(), &error));
    EXPECT_EQ(error, "another Zanbury Rails (process " + std::to_string(getpid()) +
                         ") is already running on the data directory " + dir_.string() +
                         "; only one game can use a save at a time");
  }
  // The program refuses to start beside it and says why.
  const std::string cmd = std::string(ZR_BINARY) + " --headless --run-seconds 1 --data-dir " + dir_.string() + " 2>&1";
  FILE* out = popen(cmd.c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::string text;
  char buf[512];
  while (fgets(buf, sizeof buf, out) != nullptr) text += buf;
  const int status = pclose(out);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_NE(text.find("is already running on the data directory " + dir_.string()), std::string::npos) << text;
  // The refusal has to come before the store is opened, or a second game would already have
  // touched the save.
  EXPECT_FALSE(fs::exists(dir_ / "prefs.db"));
}

TEST_F(PrefStoreTest, ADiskFullIsToldOnceAndTheChangesStayPending) {
  PrefStore store;
  ASSERT_TRUE(store.Open(DbPath()));
  int told = 0;
  store.SetDiskFullListener([&] { ++told; });
  store.SetInt("small", 1);
  store.Flush();
  // Caps the database at its present size, so any growth fails the way a full disk does.
  store.LimitPages(std::stoi(RawDb(DbPath()).Query("PRAGMA page_count")));
  // 64 KiB cannot fit into the pages already there, so the write needs new ones.
  store.SetString("big", std::string(64 * 1024, 'x'));
  store.Tick(10.0);
  store.Tick(11.0);
  store.Tick(12.0);
  EXPECT_TRUE(store.HasPending());
  // The write is tried again after each second and fails again, but the listener hears of it only
  // once.
  EXPECT_EQ(told, 1);
  // 1048576 pages, which is room enough for the retry at 13.0 to succeed.
  store.LimitPages(1 << 20);
  store.Tick(13.0);
  EXPECT_FALSE(store.HasPending());
  EXPECT_EQ(RawDb(DbPath()).Query("SELECT length(sval) FROM prefs WHERE key = 'big'"), std::to_string(64 * 1024));
}

TEST_F(PrefStoreTest, ClearingForAFreshStartLeavesNothingToComeBack) {
  MakeSavedFile();
  {
    // A second session, so that the older copy exists too and has to be dealt with by the
    // clearing.
    PrefStore again;
    ASSERT_TRUE(again.Open(DbPath()));
    again.SetInt("Grade", 8);
  }
  PrefStore store;
  ASSERT_TRUE(store.Open(DbPath()));
  EXPECT_TRUE(store.ClearForFreshStart());
  EXPECT_EQ(RawDb(DbPath()).RowCount(), "0");
  // The copy is emptied along with the file; with keys left in it, the next open would find an
  // empty file beside a fuller copy and bring the old progress back.
  EXPECT_EQ(RawDb(BakPath()).RowCount(), "0");
  EXPECT_FALSE(fs::exists(BakPath() + ".1"));
  // The running game writes its old values back: they stay in memory.
  store.SetInt("Grade", 8);
  store.Tick(100.0);
  // Far past the one-second wait, and still nothing is written: after the clearing, changes no
  // longer count as pending.
  store.Tick(500.0);
  EXPECT_EQ(store.GetInt("Grade"), 8);
  EXPECT_FALSE(store.HasPending());
  EXPECT_EQ(RawDb(DbPath()).RowCount(), "0");
  // Opening again drops the values that were only in memory. File and copy are both empty, so this
  // is a new game and nothing is set aside.
  store.Open(DbPath());
  EXPECT_EQ(store.Size(), 0u);
  EXPECT_TRUE(FilesStartingWith("prefs.db.damaged-").empty());
}

}  // namespace
