/*
 * Tests MemoryStore, a SQLite file that remembers search results (a digest key mapped to a URL
 * list) and page comparisons (a URL and sentence set mapped to which sentence digests were found,
 * plus a title). Every entry is stamped with the injected clock. Finds ignore entries older than
 * the maximum age, and opening drops them and trims the file to its size bound, oldest entries
 * first. Other tests cover owner-only folder and file modes, two stores sharing one file, one-line
 * refusal of unusable files, the upgrade of a version-1 file, and a lock that switches a store
 * off.
 */
#include "storage/memory_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "storage/memory_location.h"
#include "tests/support/memory_store_probe.h"

namespace articlecheck {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// "示例文章" in GBK.
const Text kGbkTitle = "\xCA\xBE\xC0\xFD\xCE\xC4\xD5\xC2";

// Each test gets its own temporary directory, and the store path lies two folders below it, so
// Open has to create those folders.
class MemoryStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the XXXXXX in place, which is why the pattern is a writable char array.
    char pattern[] = "/tmp/memory_store_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/cache/articlecheck/memory.sqlite3";
  }
  // Removing the whole tree also takes the -wal file and any folders the tests created.
  void TearDown() override { fs::remove_all(dir_); }

  // A store whose clock reads `now_` (seconds), so that tests can age entries.
  std::unique_ptr<MemoryStore> OpenStore(std::int64_t size_bound = kMemorySizeBound,
                                         std::string* problem = nullptr) {
    // The busy limit of 200 ms keeps the lock test short, and the clock reads now_, so tests age
    // entries by adding seconds to it.
    MemoryStore::Options options;
    options.max_age = std::chrono::minutes(120);
    options.size_bound = size_bound;
    options.busy_limit = milliseconds(200);
    options.now = [this] { return now_.load(); };
    // Open always gets somewhere to write its problem, even when the caller passes none.
    std::string scratch;
    auto store = MemoryStore::Open(path_, options, problem != nullptr ? problem : &scratch);
    return store;
  }

  static mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    // Masking with 0777 keeps only the permission bits and drops the file-type bits.
    return info.st_mode & 0777;
  }

  std::string dir_;
  std::string path_;
  // now_ is atomic because both stores in the two-store test read it while one of them runs on
  // another thread.
  std::atomic<std::int64_t> now_{1'800'000'000};
};

// Writes with one store, closes it, and reads everything back through a fresh store on the same
// file.
TEST_F(MemoryStoreTest, KeepsSearchesAndComparisonsAcrossOpenings) {
  const TextDigest answered = DigestOf("sentence one");
  const TextDigest empty = DigestOf("sentence two");
  const TextDigest a = DigestOf("a"), b = DigestOf("b"), c = DigestOf("c");
  {
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    // The URL list comes back in the order given, including an entry with an embedded zero byte.
    store->RememberSearch(answered, {"https://h/s?id=2", "https://h/s?id=1", Text("x\0y", 3)});
    // An empty result still counts as remembered: FindSearch returns true with no URLs, while a
    // key never searched returns false.
    store->RememberSearch(empty, {});
    // Sets ignore order and duplicates, so {c, a, b, a} and {a, b, c} get the same nonzero id.
    std::int64_t set = store->RememberSentenceSet({c, a, b, a});
    ASSERT_NE(set, 0);
    EXPECT_EQ(store->RememberSentenceSet({a, b, c}), set);  // the same set, in any order
    // FindArticle maps every digest of the set to whether it was found, so found {b} reads back as
    // a false, b true, c false.
    store->RememberArticle("https://h/s?id=2", set, {b}, kGbkTitle);
    // An entry with nothing found and no title is still kept: all three digests read false and the
    // title reads "".
    store->RememberArticle("https://h/s?id=3", set, {}, "");
    EXPECT_EQ(store->problem(), "");
  }
  auto store = OpenStore();
  ASSERT_NE(store, nullptr);
  TextList urls;
  ASSERT_TRUE(store->FindSearch(answered, &urls));
  EXPECT_EQ(urls, (TextList{"https://h/s?id=2", "https://h/s?id=1", Text("x\0y", 3)}));
  ASSERT_TRUE(store->FindSearch(empty, &urls));
  EXPECT_TRUE(urls.empty());
  EXPECT_FALSE(store->FindSearch(DigestOf("never searched"), &urls));

  Text title = "stale";
  std::map<TextDigest, bool> known = store->FindArticle("https://h/s?id=2", &title);
  EXPECT_EQ(known, (std::map<TextDigest, bool>{{a, false}, {b, true}, {c, false}}));
  EXPECT_EQ(title, kGbkTitle);
  EXPECT_EQ(store->FindArticle("https://h/s?id=3", &title).size(), 3u);
  EXPECT_EQ(title, "");
  // A URL that was never compared gives an empty map and still overwrites the title with "".
  EXPECT_TRUE(store->FindArticle("https://h/s?id=1", &title).empty());
  EXPECT_EQ(title, "");
}

// Comparisons of one URL against several sets are merged by digest, and a digest present in more
// than one set takes its newest result. Here b was found in the first comparison but not in the
// second, so it reads false.
TEST_F(MemoryStoreTest, ComparisonsWithSeveralSetsAddUpAndTheNewestWins) {
  const TextDigest a = DigestOf("a"), b = DigestOf("b"), d = DigestOf("d");
  auto store = OpenStore();
  ASSERT_NE(store, nullptr);
  std::int64_t first = store->RememberSentenceSet({a, b});
  store->RememberArticle("u", first, {a, b}, "old title");
  // Moving the clock on 60 seconds makes the second comparison strictly newer.
  now_ += 60;
  // The page changed: a later comparison with another set no longer finds b.
  std::int64_t second = store->RememberSentenceSet({b, d});
  ASSERT_NE(second, first);
  store->RememberArticle("u", second, {d}, "new title");
  Text title;
  EXPECT_EQ(store->FindArticle("u", &title),
            (std::map<TextDigest, bool>{{a, true}, {b, false}, {d, true}}));
  EXPECT_EQ(title, "new title");
  // A newer comparison without a title leaves the one kept before.
  now_ += 60;
  // The newest comparison has an empty title, and the title kept earlier is left in place.
  store->RememberArticle("u", store->RememberSentenceSet({a}), {a}, "");
  store->FindArticle("u", &title);
  EXPECT_EQ(title, "new title");
}

// Titles come from web pages: at most kMaxRememberedTitleBytes of one are
// kept, ending at a whole GBK character, and they count toward the bound.
TEST_F(MemoryStoreTest, TitlesAreBoundedAtAWholeCharacterAndCounted) {
  // Titles longer than the bound are cut so they end on a whole character. For example, bound-1
  // 'a' bytes followed by one two-byte character is bound+1 bytes; keeping that character would
  // pass the bound, so only the bound-1 'a' bytes remain.
  const std::size_t bound = kMaxRememberedTitleBytes;
  const Text two_byte = "\xCE\xC4";  // "文"
  struct Case {
    const char* name;
    Text title;
    Text kept;
  } const cases[] = {
      {"ascii at the bound", Text(bound, 'a'), Text(bound, 'a')},
      {"ascii past the bound", Text(bound + 7, 'a'), Text(bound, 'a')},
      {"two-byte characters filling the bound",
       [&] {
         Text t;
         // bound/2+3 two-byte characters are expected to come back as exactly bound/2 of them.
         for (std::size_t i = 0; i < bound / 2 + 3; ++i) t += two_byte;
         return t;
       }(),
       [&] {
         Text t;
         for (std::size_t i = 0; i < bound / 2; ++i) t += two_byte;
         return t;
       }()},
      {"a two-byte character across the bound", Text(bound - 1, 'a') + two_byte,
       Text(bound - 1, 'a')},
  };
  auto store = OpenStore();
  ASSERT_NE(store, nullptr);
  const std::int64_t set = store->RememberSentenceSet({DigestOf("s")});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Same URL and same set every time, so each call replaces the title of the one entry.
    store->RememberArticle("u", set, {}, c.title);
    Text title;
    ASSERT_FALSE(store->FindArticle("u", &title).empty());
    EXPECT_EQ(title, c.kept);
  }

  // The same entry with a title of n bytes takes n bytes more.
  store->RememberArticle("u", set, {}, "");
  // The probe reads the store's byte count; a 300-byte title on the same entry adds exactly 300 to
  // it.
  const std::int64_t untitled = MemoryStoreProbe::StoredBytes(*store);
  store->RememberArticle("u", set, {}, Text(300, 't'));
  EXPECT_EQ(MemoryStoreProbe::StoredBytes(*store), untitled + 300);
}

TEST_F(MemoryStoreTest, EntriesOlderThanTheMaximumAgeAreNeitherUsedNorKept) {
  auto store = OpenStore();
  ASSERT_NE(store, nullptr);
  const TextDigest key = DigestOf("s");
  store->RememberSearch(key, {"u"});
  store->RememberArticle("u", store->RememberSentenceSet({key}), {key}, "t");
  TextList urls;
  // At exactly the maximum age of 7200 seconds the entries are still used; one second later both
  // finds miss them.
  now_ += 120 * 60;  // exactly the maximum age: still used
  EXPECT_TRUE(store->FindSearch(key, &urls));
  EXPECT_FALSE(store->FindArticle("u").empty());
  now_ += 1;
  EXPECT_FALSE(store->FindSearch(key, &urls));
  EXPECT_TRUE(store->FindArticle("u").empty());
  // Expired entries stay in the file and still count toward its size until the next Open drops
  // them.
  EXPECT_GT(MemoryStoreProbe::StoredBytes(*store), 0);
  store.reset();

  store = OpenStore();  // opening drops them
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(MemoryStoreProbe::StoredBytes(*store), 0);
}

TEST_F(MemoryStoreTest, PastTheSizeBoundTheOldestEntriesGoFirst) {
  // The bound is enforced when the store opens. About 100 searches of roughly 1 KB each exceed
  // four times the bound; after reopening, the newest ("99") remains while the oldest ("0") and
  // "70" are gone.
  constexpr std::int64_t kBound = 20'000;
  auto store = OpenStore(kBound);
  ASSERT_NE(store, nullptr);
  const TextList urls(10, Text(90, 'u'));  // about 1 KB per entry
  for (int i = 0; i < 100; ++i) {
    // Each search is one second newer than the one before, so the oldest-first order is well
    // defined.
    now_ += 1;
    store->RememberSearch(DigestOf(std::to_string(i)), urls);
  }
  EXPECT_GT(MemoryStoreProbe::StoredBytes(*store), 4 * kBound);
  store.reset();

  store = OpenStore(kBound);
  ASSERT_NE(store, nullptr);
  EXPECT_LE(MemoryStoreProbe::StoredBytes(*store), kBound);
  TextList found;
  EXPECT_TRUE(store->FindSearch(DigestOf("99"), &found));
  EXPECT_FALSE(store->FindSearch(DigestOf("0"), &found));
  EXPECT_FALSE(store->FindSearch(DigestOf("70"), &found));
}

TEST_F(MemoryStoreTest, FolderAndFilesArePrivateToTheOwner) {
  fs::create_directories(dir_ + "/cache/articlecheck");
  // The folder starts group- and world-readable; opening the store must narrow it to 0700.
  chmod((dir_ + "/cache/articlecheck").c_str(), 0755);
  auto store = OpenStore();
  ASSERT_NE(store, nullptr);
  // This write makes sure the -wal file exists before its mode is checked.
  store->RememberSearch(DigestOf("s"), {"u"});
  EXPECT_EQ(ModeOf(dir_ + "/cache/articlecheck"), 0700u);
  EXPECT_EQ(ModeOf(path_), 0600u);
  EXPECT_EQ(ModeOf(path_ + "-wal"), 0600u);

  // A folder made from nothing is private from the first level made.
  path_ = dir_ + "/fresh/deeper/memory.sqlite3";
  // Every missing folder level that Open creates gets 0700 from the start.
  ASSERT_NE(OpenStore(), nullptr);
  EXPECT_EQ(ModeOf(dir_ + "/fresh"), 0700u);
  EXPECT_EQ(ModeOf(dir_ + "/fresh/deeper"), 0700u);
}

// Two stores on one file write at the same time from two threads. Each then finds the other's last
// entry, and neither reports a problem.
TEST_F(MemoryStoreTest, TwoStoresOnOneFileBothWorkAtOnce) {
  auto first = OpenStore();
  auto second = OpenStore();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  std::thread writer([&] {
    for (int i = 0; i < 50; ++i)
      first->RememberSearch(DigestOf("first" + std::to_string(i)), {"a"});
  });
  for (int i = 0; i < 50; ++i)
    second->RememberSearch(DigestOf("second" + std::to_string(i)), {"b"});
  writer.join();
  TextList urls;
  EXPECT_TRUE(first->FindSearch(DigestOf("second49"), &urls));
  EXPECT_TRUE(second->FindSearch(DigestOf("first49"), &urls));
  EXPECT_EQ(first->problem(), "");
  EXPECT_EQ(second->problem(), "");
}

// Files that cannot serve as the memory: opening fails with one line that
// names the file, and nothing is thrown.
TEST_F(MemoryStoreTest, AnUnusableFileIsRefusedInOneLine) {
  // For each case, Open must return nullptr and give a problem that contains a hint, names the
  // folder, and fits on one line.
  struct Case {
    const char* name;
    std::function<void(const std::string& dir, std::string* path)> prepare;
    const char* says;
  } const cases[] = {
      {"damaged",
       [](const std::string&, std::string* path) {
         fs::create_directories(fs::path(*path).parent_path());
         // 8192 bytes of 'Z' are not a SQLite database, and the refusal asks for the file to be
         // deleted.
         std::ofstream(*path, std::ios::binary) << std::string(8192, 'Z');
       },
       "delete the file"},
      // The tests run as root, whom file modes do not stop: an unwritable
      // place is a cache folder whose parent is a regular file.
      {"folder under a regular file",
       [](const std::string& dir, std::string* path) {
         // A regular file named "plain" sits where the cache folder's parent should be, so the
         // folder cannot be created.
         std::ofstream(dir + "/plain") << "x";
         *path = dir + "/plain/articlecheck/memory.sqlite3";
       },
       "cannot create the folder"},
      {"no folder at all", [](const std::string&, std::string* path) { path->clear(); },
       "XDG_CACHE_HOME"},
      {"written by a newer version",
       [](const std::string&, std::string* path) {
         fs::create_directories(fs::path(*path).parent_path());
         sqlite3* db = nullptr;
         // Setting user_version to 99 marks the file as written by a newer schema.
         ASSERT_EQ(sqlite3_open(path->c_str(), &db), SQLITE_OK);
         EXPECT_EQ(sqlite3_exec(db, "PRAGMA user_version=99", nullptr, nullptr, nullptr),
                   SQLITE_OK);
         sqlite3_close(db);
       },
       "another version"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own subfolder, named after the case, so one case's leftovers do not
    // affect the next.
    path_ = dir_ + "/" + c.name + "/memory.sqlite3";
    c.prepare(dir_, &path_);
    std::string problem;
    EXPECT_EQ(OpenStore(kMemorySizeBound, &problem), nullptr);
    EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
    EXPECT_NE(problem.find(fs::path(path_).parent_path().string()), std::string::npos) << problem;
    EXPECT_EQ(problem.find('\n'), std::string::npos);
  }
}

// A file written before titles were kept: the tables of version 1, made by
// hand, with a search and a page compared with two sentences.
TEST_F(MemoryStoreTest, AFileOfTheVersionBeforeTitlesIsUpgradedAndKeepsItsEntries) {
  // The set digest is DigestOf the sorted digests joined together. This must match how
  // RememberSentenceSet identifies a set, or the check that {b, a} returns id 7 would fail.
  const TextDigest a = DigestOf("a"), b = DigestOf("b");
  std::vector<TextDigest> set = {a, b};
  std::sort(set.begin(), set.end());
  std::string hashes;
  for (const TextDigest& digest : set) hashes.append(digest.begin(), digest.end());
  const std::string found(b.begin(), b.end());
  const TextDigest set_digest = DigestOf(hashes);
  const TextDigest key = DigestOf("sentence");
  fs::create_directories(fs::path(path_).parent_path());
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    // This is the version-1 schema: the articles table has no title column, and user_version is 1.
    ASSERT_EQ(sqlite3_exec(
                  db,
                  "PRAGMA journal_mode=WAL;"
                  "CREATE TABLE searches(key BLOB PRIMARY KEY, stored_at INTEGER NOT NULL,"
                  "  urls BLOB NOT NULL);"
                  "CREATE INDEX searches_age ON searches(stored_at);"
                  "CREATE TABLE sentence_sets(id INTEGER PRIMARY KEY, digest BLOB NOT NULL UNIQUE,"
                  "  stored_at INTEGER NOT NULL, hashes BLOB NOT NULL);"
                  "CREATE TABLE articles(url BLOB NOT NULL, set_id INTEGER NOT NULL,"
                  "  stored_at INTEGER NOT NULL, found BLOB NOT NULL, PRIMARY KEY(url, set_id));"
                  "CREATE INDEX articles_age ON articles(stored_at);"
                  "PRAGMA user_version=1;",
                  nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_stmt* insert = nullptr;
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the bound buffers need not outlive the
    // bind.
    auto bind = [&](int index, const void* bytes, std::size_t size) {
      sqlite3_bind_blob(insert, index, bytes, static_cast<int>(size), SQLITE_TRANSIENT);
    };
    // This four-byte prefix followed by the five bytes of "https" is expected to read back as the
    // one-entry list {"https"}.
    const std::string urls = std::string("\x05\0\0\0", 4) + "https";
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "INSERT INTO searches VALUES(?1, ?2, ?3)", -1, &insert, nullptr),
        SQLITE_OK);
    bind(1, key.data(), key.size());
    sqlite3_bind_int64(insert, 2, now_);
    bind(3, urls.data(), urls.size());
    EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
    sqlite3_finalize(insert);
    // The set is given the fixed id 7 so that the article row and the later checks can refer to
    // it.
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO sentence_sets VALUES(7, ?1, ?2, ?3)", -1, &insert,
                                 nullptr),
              SQLITE_OK);
    bind(1, set_digest.data(), set_digest.size());
    sqlite3_bind_int64(insert, 2, now_);
    bind(3, hashes.data(), hashes.size());
    EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
    sqlite3_finalize(insert);
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO articles VALUES(CAST('old' AS BLOB), 7, ?1, ?2)",
                                 -1, &insert, nullptr),
              SQLITE_OK);
    sqlite3_bind_int64(insert, 1, now_);
    // "found" holds b's digest bytes only, so after the upgrade b reads as found and a reads as
    // not found.
    bind(2, found.data(), found.size());
    EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
    sqlite3_finalize(insert);
    sqlite3_close(db);
  }

  std::string problem;
  // Opening the version-1 file upgrades it and keeps its rows.
  auto store = OpenStore(kMemorySizeBound, &problem);
  ASSERT_NE(store, nullptr) << problem;
  TextList urls;
  EXPECT_TRUE(store->FindSearch(key, &urls));
  EXPECT_EQ(urls, TextList{"https"});
  Text title = "stale";
  EXPECT_EQ(store->FindArticle("old", &title), (std::map<TextDigest, bool>{{a, false}, {b, true}}));
  EXPECT_EQ(title, "");  // kept before titles were
  // The same set, given again, is the old one: the new comparison replaces
  // the old one, now with a title.
  EXPECT_EQ(store->RememberSentenceSet({b, a}), 7);
  // Remembering again for ("old", 7) replaces the old comparison and adds a title.
  store->RememberArticle("old", 7, {a}, kGbkTitle);
  store->RememberArticle("new", 7, {}, "another");
  EXPECT_EQ(store->problem(), "");
  store.reset();

  // The upgraded file now opens as version 2 with no further change.
  store = OpenStore(kMemorySizeBound, &problem);  // an upgraded file opens as it is
  ASSERT_NE(store, nullptr) << problem;
  EXPECT_EQ(store->FindArticle("old", &title), (std::map<TextDigest, bool>{{a, true}, {b, false}}));
  EXPECT_EQ(title, kGbkTitle);
  store->FindArticle("new", &title);
  EXPECT_EQ(title, "another");
  store.reset();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* version = nullptr;
  // Reads user_version directly to confirm that the upgrade wrote 2.
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &version, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(version), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(version, 0), 2);
  sqlite3_finalize(version);
  sqlite3_close(db);
}

// Another connection in the middle of a long write stands for another
// program doing so.
class LockedMemory {
 public:
  // A second connection starts an IMMEDIATE transaction and writes, which holds the write lock.
  // Closing the connection in the destructor rolls the transaction back and releases the lock.
  explicit LockedMemory(const std::string& path) {
    EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_,
                           "BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS other(x);"
                           "INSERT INTO other VALUES(1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db_);
  }
  ~LockedMemory() { sqlite3_close(db_); }

 private:
  sqlite3* db_ = nullptr;
};

TEST_F(MemoryStoreTest, ALockHeldTooLongSwitchesTheStoreOffWithoutThrowing) {
  auto store = OpenStore();
  ASSERT_NE(store, nullptr);
  store->RememberSearch(DigestOf("kept"), {"u"});
  {
    LockedMemory lock(path_);
    // Opening waits for the lock only up to the busy limit.
    auto start = std::chrono::steady_clock::now();
    std::string problem;
    // Opening fails once the 200 ms busy limit passes; the 10-second limit below only checks that
    // it gave up instead of hanging.
    EXPECT_EQ(OpenStore(kMemorySizeBound, &problem), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_NE(problem.find("locked by another program"), std::string::npos) << problem;

    // A store already open gives up at its next write and stays off.
    store->RememberSearch(DigestOf("new"), {"u"});
    // A store that is already open records the lock as its problem at its next write and does not
    // throw.
    EXPECT_NE(store->problem().find("locked by another program"), std::string::npos)
        << store->problem();
  }
  TextList urls;
  // The store stays off after the lock is released, so even the entry it wrote earlier is no
  // longer found through it.
  EXPECT_FALSE(store->FindSearch(DigestOf("kept"), &urls));  // off for good
  auto reopened = OpenStore();
  ASSERT_NE(reopened, nullptr);
  // A fresh store sees the earlier entry but not "new", whose write was given up.
  EXPECT_TRUE(reopened->FindSearch(DigestOf("kept"), &urls));
  EXPECT_FALSE(reopened->FindSearch(DigestOf("new"), &urls));
}

TEST(MemoryLocation, CacheFolderFromTheEnvironment) {
  // DefaultMemoryPath uses XDG_CACHE_HOME when it is non-empty, otherwise HOME plus .cache, and
  // gives "" when neither is usable. The test saves both variables and restores them afterward.
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  std::string saved_cache = cache != nullptr ? cache : "";
  std::string saved_home = home != nullptr ? home : "";
  setenv("XDG_CACHE_HOME", "/c", 1);
  setenv("HOME", "/h", 1);
  EXPECT_EQ(DefaultMemoryPath(), "/c/articlecheck/memory.sqlite3");
  // An empty XDG_CACHE_HOME counts as unset, so HOME is used instead.
  setenv("XDG_CACHE_HOME", "", 1);
  EXPECT_EQ(DefaultMemoryPath(), "/h/.cache/articlecheck/memory.sqlite3");
  unsetenv("HOME");
  EXPECT_EQ(DefaultMemoryPath(), "");
  if (cache != nullptr)
    setenv("XDG_CACHE_HOME", saved_cache.c_str(), 1);
  else
    unsetenv("XDG_CACHE_HOME");
  // HOME is restored only if it was set at the start; otherwise it stays unset, as the test left
  // it.
  if (home != nullptr) setenv("HOME", saved_home.c_str(), 1);
}

}  // namespace
}  // namespace articlecheck
