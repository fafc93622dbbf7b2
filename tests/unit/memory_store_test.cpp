#include "engine/memory_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/memory_location.h"

namespace articlecheck {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

class MemoryStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/memory_store_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/cache/articlecheck/memory.sqlite3";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A store whose clock reads `now_` (seconds), so that tests can age entries.
  std::unique_ptr<MemoryStore> OpenStore(std::int64_t size_bound = kMemorySizeBound,
                                         std::string* problem = nullptr) {
    MemoryStore::Options options;
    options.max_age = std::chrono::minutes(120);
    options.size_bound = size_bound;
    options.busy_limit = milliseconds(200);
    options.now = [this] { return now_.load(); };
    std::string scratch;
    auto store = MemoryStore::Open(path_, options, problem != nullptr ? problem : &scratch);
    return store;
  }

  static mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
  }

  std::string dir_;
  std::string path_;
  std::atomic<std::int64_t> now_{1'800'000'000};
};

TEST_F(MemoryStoreTest, KeepsSearchesAndComparisonsAcrossOpenings) {
  const TextDigest answered = DigestOf("sentence one");
  const TextDigest empty = DigestOf("sentence two");
  const TextDigest a = DigestOf("a"), b = DigestOf("b"), c = DigestOf("c");
  {
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    store->RememberSearch(answered, {"https://h/s?id=2", "https://h/s?id=1", Text("x\0y", 3)});
    store->RememberSearch(empty, {});
    std::int64_t set = store->RememberSentenceSet({c, a, b, a});
    ASSERT_NE(set, 0);
    EXPECT_EQ(store->RememberSentenceSet({a, b, c}), set);  // the same set, in any order
    store->RememberArticle("https://h/s?id=2", set, {b});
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

  std::map<TextDigest, bool> known = store->FindArticle("https://h/s?id=2");
  EXPECT_EQ(known, (std::map<TextDigest, bool>{{a, false}, {b, true}, {c, false}}));
  EXPECT_TRUE(store->FindArticle("https://h/s?id=1").empty());
}

TEST_F(MemoryStoreTest, ComparisonsWithSeveralSetsAddUpAndTheNewestWins) {
  const TextDigest a = DigestOf("a"), b = DigestOf("b"), d = DigestOf("d");
  auto store = OpenStore();
  ASSERT_NE(store, nullptr);
  std::int64_t first = store->RememberSentenceSet({a, b});
  store->RememberArticle("u", first, {a, b});
  now_ += 60;
  // The page changed: a later comparison with another set no longer finds b.
  std::int64_t second = store->RememberSentenceSet({b, d});
  ASSERT_NE(second, first);
  store->RememberArticle("u", second, {d});
  EXPECT_EQ(store->FindArticle("u"),
            (std::map<TextDigest, bool>{{a, true}, {b, false}, {d, true}}));
}

TEST_F(MemoryStoreTest, EntriesOlderThanTheMaximumAgeAreNeitherUsedNorKept) {
  auto store = OpenStore();
  ASSERT_NE(store, nullptr);
  const TextDigest key = DigestOf("s");
  store->RememberSearch(key, {"u"});
  store->RememberArticle("u", store->RememberSentenceSet({key}), {key});
  TextList urls;
  now_ += 120 * 60;  // exactly the maximum age: still used
  EXPECT_TRUE(store->FindSearch(key, &urls));
  EXPECT_FALSE(store->FindArticle("u").empty());
  now_ += 1;
  EXPECT_FALSE(store->FindSearch(key, &urls));
  EXPECT_TRUE(store->FindArticle("u").empty());
  EXPECT_GT(store->StoredBytes(), 0);
  store.reset();

  store = OpenStore();  // opening drops them
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->StoredBytes(), 0);
}

TEST_F(MemoryStoreTest, PastTheSizeBoundTheOldestEntriesGoFirst) {
  constexpr std::int64_t kBound = 20'000;
  auto store = OpenStore(kBound);
  ASSERT_NE(store, nullptr);
  const TextList urls(10, Text(90, 'u'));  // about 1 KB per entry
  for (int i = 0; i < 100; ++i) {
    now_ += 1;
    store->RememberSearch(DigestOf(std::to_string(i)), urls);
  }
  EXPECT_GT(store->StoredBytes(), 4 * kBound);
  store.reset();

  store = OpenStore(kBound);
  ASSERT_NE(store, nullptr);
  EXPECT_LE(store->StoredBytes(), kBound);
  TextList found;
  EXPECT_TRUE(store->FindSearch(DigestOf("99"), &found));
  EXPECT_FALSE(store->FindSearch(DigestOf("0"), &found));
  EXPECT_FALSE(store->FindSearch(DigestOf("70"), &found));
}

TEST_F(MemoryStoreTest, FolderAndFilesArePrivateToTheOwner) {
  fs::create_directories(dir_ + "/cache/articlecheck");
  chmod((dir_ + "/cache/articlecheck").c_str(), 0755);
  auto store = OpenStore();
  ASSERT_NE(store, nullptr);
  store->RememberSearch(DigestOf("s"), {"u"});
  EXPECT_EQ(ModeOf(dir_ + "/cache/articlecheck"), 0700u);
  EXPECT_EQ(ModeOf(path_), 0600u);
  EXPECT_EQ(ModeOf(path_ + "-wal"), 0600u);

  // A folder made from nothing is private from the first level made.
  path_ = dir_ + "/fresh/deeper/memory.sqlite3";
  ASSERT_NE(OpenStore(), nullptr);
  EXPECT_EQ(ModeOf(dir_ + "/fresh"), 0700u);
  EXPECT_EQ(ModeOf(dir_ + "/fresh/deeper"), 0700u);
}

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
  struct Case {
    const char* name;
    std::function<void(const std::string& dir, std::string* path)> prepare;
    const char* says;
  } const cases[] = {
      {"damaged",
       [](const std::string&, std::string* path) {
         fs::create_directories(fs::path(*path).parent_path());
         std::ofstream(*path, std::ios::binary) << std::string(8192, 'Z');
       },
       "delete the file"},
      // The tests run as root, whom file modes do not stop: an unwritable
      // place is a cache folder whose parent is a regular file.
      {"folder under a regular file",
       [](const std::string& dir, std::string* path) {
         std::ofstream(dir + "/plain") << "x";
         *path = dir + "/plain/articlecheck/memory.sqlite3";
       },
       "cannot create the folder"},
      {"no folder at all", [](const std::string&, std::string* path) { path->clear(); },
       "XDG_CACHE_HOME"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    path_ = dir_ + "/" + c.name + "/memory.sqlite3";
    c.prepare(dir_, &path_);
    std::string problem;
    EXPECT_EQ(OpenStore(kMemorySizeBound, &problem), nullptr);
    EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
    EXPECT_NE(problem.find(fs::path(path_).parent_path().string()), std::string::npos) << problem;
    EXPECT_EQ(problem.find('\n'), std::string::npos);
  }
}

// Another connection in the middle of a long write stands for another
// program doing so.
class LockedMemory {
 public:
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
    EXPECT_EQ(OpenStore(kMemorySizeBound, &problem), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_NE(problem.find("locked by another program"), std::string::npos) << problem;

    // A store already open gives up at its next write and stays off.
    store->RememberSearch(DigestOf("new"), {"u"});
    EXPECT_NE(store->problem().find("locked by another program"), std::string::npos)
        << store->problem();
  }
  TextList urls;
  EXPECT_FALSE(store->FindSearch(DigestOf("kept"), &urls));  // off for good
  auto reopened = OpenStore();
  ASSERT_NE(reopened, nullptr);
  EXPECT_TRUE(reopened->FindSearch(DigestOf("kept"), &urls));
  EXPECT_FALSE(reopened->FindSearch(DigestOf("new"), &urls));
}

TEST(MemoryLocation, CacheFolderFromTheEnvironment) {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  std::string saved_cache = cache != nullptr ? cache : "";
  std::string saved_home = home != nullptr ? home : "";
  setenv("XDG_CACHE_HOME", "/c", 1);
  setenv("HOME", "/h", 1);
  EXPECT_EQ(DefaultMemoryPath(), "/c/articlecheck/memory.sqlite3");
  setenv("XDG_CACHE_HOME", "", 1);
  EXPECT_EQ(DefaultMemoryPath(), "/h/.cache/articlecheck/memory.sqlite3");
  unsetenv("HOME");
  EXPECT_EQ(DefaultMemoryPath(), "");
  if (cache != nullptr)
    setenv("XDG_CACHE_HOME", saved_cache.c_str(), 1);
  else
    unsetenv("XDG_CACHE_HOME");
  if (home != nullptr) setenv("HOME", saved_home.c_str(), 1);
}

}  // namespace
}  // namespace articlecheck
