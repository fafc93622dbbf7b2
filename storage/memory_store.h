// MemoryStore: what earlier checks learnt, kept in one SQLite database file
// that every program of the user shares, so that a later check asks the
// services only what is not known yet.
//
// Two kinds of entry:
//   search   key: a digest of (search host, article marker, sentence);
//            value: the article addresses the sentence's result list named,
//            in order.
//   article  key: the page's address; value: the set of sentence digests the
//            page was compared with, the digests of those it held and the
//            page's title. The sets are stored once and shared by every
//            page compared with them.
// Neither a sentence, nor a page's text, nor a cookie or any other setting is
// ever stored: only digests of sentences, the addresses the services named
// and the titles of the pages.
//
// A file of an older version of the tables is upgraded when the store opens
// (the pages it knows have the empty title); one of a newer version is
// refused.
//
// Entries older than Options::max_age are never used, and are deleted when
// the store opens. The stored bytes (addresses, digests, titles) are bounded by
// Options::size_bound: past it, the oldest entries go first, also when the
// store opens.
//
// The database runs in WAL mode, so several programs may use it at once, and
// every write is one transaction: a crash of the program in the middle loses
// that write only; a crash of the machine may also lose the last few writes
// before it (they are synced at checkpoints), never the file. A lock held by another program is
// waited for up to Options::busy_limit (a stop of the calling thread ends the wait).
//
// Failures never throw. Any database error (a damaged file, a lock held too
// long, a full or read-only disk) switches the store off for the rest of its
// life: later calls find nothing and keep nothing, and problem() names the
// first error in one line.
//
// Every member may be called from any thread; the calls are serialized.
#ifndef ARTICLECHECK_STORAGE_MEMORY_STORE_H_
#define ARTICLECHECK_STORAGE_MEMORY_STORE_H_

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/text.h"
#include "storage/text_digest.h"
#include "threads/mutex.h"
#include "threads/thread_annotations.h"

struct sqlite3;

namespace articlecheck {

// Default bound of the stored bytes: 32 MiB (the file stays within a few
// MiB more, the database's own pages and indexes).
inline constexpr std::int64_t kMemorySizeBound = std::int64_t{32} << 20;

// A result list is not kept when its addresses take more than this.
inline constexpr std::size_t kMaxRememberedListBytes = 64 * 1024;

// A page's title is kept up to this many bytes (GBK), cut at a whole
// character.
inline constexpr std::size_t kMaxRememberedTitleBytes = 512;

class MemoryStore {
 public:
  struct Options {
    std::chrono::seconds max_age{std::chrono::minutes(120)};
    std::int64_t size_bound = kMemorySizeBound;
    std::chrono::milliseconds busy_limit{1000};
    // Seconds since the epoch; the system clock when empty.
    std::function<std::int64_t()> now;
  };

  // Opens the database at `path`, creating it (and its private folder) when
  // missing, and drops expired and surplus entries. nullptr with *problem
  // (one line, naming the path) when the file cannot be made, opened or read
  // as this program's memory.
  static std::unique_ptr<MemoryStore> Open(const std::string& path, Options options,
                                           std::string* problem);
  ~MemoryStore();
  MemoryStore(const MemoryStore&) = delete;
  MemoryStore& operator=(const MemoryStore&) = delete;

  // The remembered result list for `key` into *urls; false when there is no
  // unexpired entry (or the store is off).
  bool FindSearch(const TextDigest& key, TextList* urls);
  // Keeps a result list (an empty one too: the search answered with no
  // article). A list over kMaxRememberedListBytes is not kept.
  void RememberSearch(const TextDigest& key, const TextList& urls);

  // Keeps a set of sentence digests that pages are compared with and
  // returns its id for RememberArticle; 0 when the store is off. The same
  // set given again gets the same id.
  std::int64_t RememberSentenceSet(std::vector<TextDigest> sentences);
  // What is known of the page at `url`: for every sentence digest an
  // unexpired comparison covered, whether the page held it (the newest
  // comparison wins). Empty when nothing is known. When `title` is given it
  // receives the newest non-empty title those comparisons kept ("" when
  // none did).
  std::map<TextDigest, bool> FindArticle(const Text& url, Text* title = nullptr);
  // Keeps the comparison of the page at `url` with the set `set_id`: `found`
  // lists the digests of the set's sentences that the page held; `title` is
  // the page's title (GBK, "" for none), kept up to kMaxRememberedTitleBytes.
  void RememberArticle(const Text& url, std::int64_t set_id, const std::vector<TextDigest>& found,
                       const Text& title);

  // "" while the store works; otherwise why it was switched off.
  std::string problem() const;

 private:
  // Reads the bytes the entries take, for the tests of the size bound
  // (tests/support/memory_store_probe.h).
  friend class MemoryStoreProbe;

  MemoryStore(sqlite3* db, std::string path, Options options);
  std::int64_t Now() const;
  std::int64_t Oldest() const { return Now() - options_.max_age.count(); }
  // Records the first error and closes the database.
  void Fail(int code, const char* what) ARTICLECHECK_REQUIRES(mutex_);
  bool Exec(const char* sql) ARTICLECHECK_REQUIRES(mutex_);
  // Makes or upgrades the tables in one transaction; false (store off)
  // when they cannot be, or belong to a newer version.
  bool PrepareTables() ARTICLECHECK_REQUIRES(mutex_);
  bool Trim() ARTICLECHECK_REQUIRES(mutex_);
  // The bytes the entries take (addresses, digests, titles).
  std::int64_t StoredBytesLocked() ARTICLECHECK_REQUIRES(mutex_);

  // Serializes the calls: the connection is opened without SQLite's own
  // locking.
  mutable Mutex mutex_;
  sqlite3* db_ ARTICLECHECK_GUARDED_BY(mutex_);  // nullptr once switched off
  const std::string path_;
  Options options_;
  std::string problem_ ARTICLECHECK_GUARDED_BY(mutex_);
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_STORAGE_MEMORY_STORE_H_
