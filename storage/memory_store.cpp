#include "storage/memory_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <iterator>
#include <string_view>
#include <thread>

#include "data/char_starts.h"
#include "data/translation.h"
#include "storage/memory_location.h"
#include "threads/thread_kit.h"

namespace articlecheck {

namespace {

// Bumped when the tables change. A file of an older version is upgraded
// (kUpgrades), one of a newer version is left alone.
constexpr int kSchemaVersion = 2;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS searches("
    "  key BLOB PRIMARY KEY, stored_at INTEGER NOT NULL, urls BLOB NOT NULL);"
    "CREATE INDEX IF NOT EXISTS searches_age ON searches(stored_at);"
    "CREATE TABLE IF NOT EXISTS sentence_sets("
    "  id INTEGER PRIMARY KEY, digest BLOB NOT NULL UNIQUE, stored_at INTEGER NOT NULL,"
    "  hashes BLOB NOT NULL);"
    "CREATE TABLE IF NOT EXISTS articles("
    "  url BLOB NOT NULL, set_id INTEGER NOT NULL, stored_at INTEGER NOT NULL,"
    "  found BLOB NOT NULL, title BLOB NOT NULL DEFAULT x'', PRIMARY KEY(url, set_id));"
    "CREATE INDEX IF NOT EXISTS articles_age ON articles(stored_at);";

// kUpgrades[v - 1] turns the tables of version v into those of version
// v + 1. Version 1 kept no titles: its pages have the empty one.
constexpr const char* kUpgrades[] = {
    "ALTER TABLE articles ADD COLUMN title BLOB NOT NULL DEFAULT x'';",
};
static_assert(std::size(kUpgrades) == kSchemaVersion - 1);

constexpr std::chrono::milliseconds kBusyStep(5);

// One prepared statement, finalized on every way out.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    code_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool prepared() const { return code_ == SQLITE_OK; }
  int code() const { return code_; }

  void Bind(int index, std::int64_t value) { Keep(sqlite3_bind_int64(stmt_, index, value)); }
  void Bind(int index, const void* bytes, std::size_t size) {
    // Zero-length blobs still bind as blobs, never as NULL.
    static const char kNone = 0;
    Keep(sqlite3_bind_blob64(stmt_, index, size == 0 ? &kNone : bytes, size, SQLITE_TRANSIENT));
  }
  void Bind(int index, const TextDigest& digest) { Bind(index, digest.data(), digest.size()); }

  // SQLITE_ROW, SQLITE_DONE or the error.
  int Step() {
    if (code_ != SQLITE_OK) return code_;
    int result = sqlite3_step(stmt_);
    if (result != SQLITE_ROW && result != SQLITE_DONE) code_ = result;
    return result;
  }

  std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
  std::string Blob(int column) const {
    const void* bytes = sqlite3_column_blob(stmt_, column);
    int size = sqlite3_column_bytes(stmt_, column);
    return bytes == nullptr ? std::string() : std::string(static_cast<const char*>(bytes), size);
  }

 private:
  void Keep(int code) {
    if (code_ == SQLITE_OK) code_ = code;
  }

  sqlite3_stmt* stmt_ = nullptr;
  int code_ = SQLITE_OK;
};

// Waits for another program's lock in short steps, up to the limit; a stop
// of the calling thread ends the wait at once.
int OnBusy(void* context, int attempts) {
  const auto* limit = static_cast<const std::chrono::milliseconds*>(context);
  if (CurrentStopToken().stop_requested()) return 0;
  if (attempts * kBusyStep >= *limit) return 0;
  std::this_thread::sleep_for(kBusyStep);
  return 1;
}

std::string EncodeList(const TextList& urls) {
  std::string blob;
  for (const Text& url : urls) {
    std::uint32_t size = static_cast<std::uint32_t>(url.size());
    for (int i = 0; i < 4; ++i) blob += static_cast<char>(size >> (8 * i) & 0xFF);
    blob += url;
  }
  return blob;
}

// False for a blob that is not a list written by EncodeList.
bool DecodeList(const std::string& blob, TextList* urls) {
  urls->clear();
  std::size_t at = 0;
  while (at < blob.size()) {
    if (blob.size() - at < 4) return false;
    std::uint32_t size = 0;
    for (int i = 0; i < 4; ++i)
      size |= std::uint32_t{static_cast<unsigned char>(blob[at + i])} << (8 * i);
    at += 4;
    if (blob.size() - at < size) return false;
    urls->push_back(blob.substr(at, size));
    at += size;
  }
  return true;
}

std::string EncodeDigests(const std::vector<TextDigest>& digests) {
  std::string blob;
  blob.reserve(digests.size() * sizeof(TextDigest));
  for (const TextDigest& digest : digests) blob.append(digest.begin(), digest.end());
  return blob;
}

// At most kMaxRememberedTitleBytes of `title`, ending at a whole character.
Text BoundTitle(std::string_view title) {
  std::size_t end = 0;
  while (end < title.size()) {
    const std::size_t width = CharWidthAt(title, end);
    if (end + width > kMaxRememberedTitleBytes) break;
    end += width;
  }
  return Text(title.substr(0, end));
}

std::vector<TextDigest> DecodeDigests(const std::string& blob) {
  std::vector<TextDigest> digests(blob.size() / sizeof(TextDigest));
  for (std::size_t i = 0; i < digests.size(); ++i) {
    std::copy_n(blob.begin() + i * sizeof(TextDigest), sizeof(TextDigest), digests[i].begin());
  }
  return digests;
}

}  // namespace

std::unique_ptr<MemoryStore> MemoryStore::Open(const std::string& path, Options options,
                                               std::string* problem) {
  std::string scratch;
  if (problem == nullptr) problem = &scratch;
  if (path.empty()) {
    *problem = _("no folder for the memory (neither XDG_CACHE_HOME nor HOME is set)");
    return nullptr;
  }
  if (!PrepareMemoryFile(path, problem)) return nullptr;
  sqlite3* db = nullptr;
  int code =
      sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (code != SQLITE_OK) {
    *problem = path + ": " + _("cannot open") + ": " +
               (db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    sqlite3_close(db);
    return nullptr;
  }
  std::unique_ptr<MemoryStore> store(new MemoryStore(db, path, std::move(options)));
  MutexLock hold(store->mutex_);
  // The journal mode answers with the mode in force: anything but "wal"
  // means another program holds the file in a mode that shuts others out.
  bool ready = false;
  {
    Statement wal(db, "PRAGMA journal_mode=WAL");
    int step = wal.Step();
    if (step == SQLITE_ROW && wal.Blob(0) == "wal") {
      ready = true;
    } else if (step != SQLITE_ROW) {
      store->Fail(wal.code(), N_("cannot open"));
    } else {
      store->Fail(SQLITE_BUSY, N_("cannot switch to shared (WAL) mode"));
    }
  }
  // In WAL mode NORMAL syncs at checkpoints only: a crash of the program
  // loses nothing committed, a crash of the machine at most the last
  // commits, and neither damages the file.
  ready =
      ready && store->Exec("PRAGMA synchronous=NORMAL") && store->PrepareTables() && store->Trim();
  if (!ready) {
    *problem = store->problem_;
    return nullptr;
  }
  return store;
}

MemoryStore::MemoryStore(sqlite3* db, std::string path, Options options)
    : db_(db), path_(std::move(path)), options_(std::move(options)) {
  // Set before any statement runs, so that even opening waits for a
  // program that is writing at that moment.
  sqlite3_busy_handler(db_, OnBusy, &options_.busy_limit);
}

MemoryStore::~MemoryStore() {
  MutexLock hold(mutex_);
  if (db_ != nullptr) sqlite3_close_v2(db_);
}

std::int64_t MemoryStore::Now() const {
  if (options_.now) return options_.now();
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void MemoryStore::Fail(int code, const char* what) {
  if (db_ == nullptr) return;
  // A wait given up because the thread is being stopped says nothing about
  // the database: the store stays on for the other threads.
  if ((code == SQLITE_BUSY || code == SQLITE_LOCKED) && CurrentStopToken().stop_requested()) return;
  std::string reason = sqlite3_errstr(code);
  if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) {
    reason = Format(_("%s; delete the file to start afresh"), reason.c_str());
  } else if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
    reason = _("locked by another program");
  }
  problem_ = path_ + ": " + _(what) + ": " + reason;
  // A statement of the failed call may still be open: the connection goes
  // once it is finalized.
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool MemoryStore::Exec(const char* sql) {
  if (db_ == nullptr) return false;
  int code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) Fail(code, N_("cannot use"));
  return code == SQLITE_OK;
}

// The version is read inside the write transaction, so that of two programs
// opening an older file at once one upgrades it and the other finds it
// upgraded; a failure on the way leaves the file as it was.
bool MemoryStore::PrepareTables() {
  if (!Exec("BEGIN IMMEDIATE")) return false;
  std::int64_t version = 0;
  {
    Statement read(db_, "PRAGMA user_version");
    if (read.Step() != SQLITE_ROW) {
      Fail(read.code(), N_("cannot read"));
      return false;
    }
    version = read.Int(0);
  }
  if (version < 0 || version > kSchemaVersion) {
    Exec("ROLLBACK");
    problem_ =
        path_ + ": " + _("written by another version of this program; delete it to start afresh");
    sqlite3_close_v2(db_);
    db_ = nullptr;
    return false;
  }
  std::string sql;
  if (version == 0) {
    sql = kSchema;  // a new file
  } else {
    for (std::int64_t from = version; from < kSchemaVersion; ++from) sql += kUpgrades[from - 1];
  }
  sql += "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";COMMIT;";
  return Exec(sql.c_str());
}

std::string MemoryStore::problem() const {
  MutexLock hold(mutex_);
  return problem_;
}

bool MemoryStore::FindSearch(const TextDigest& key, TextList* urls) {
  MutexLock hold(mutex_);
  if (db_ == nullptr) return false;
  Statement find(db_, "SELECT urls FROM searches WHERE key = ?1 AND stored_at >= ?2");
  find.Bind(1, key);
  find.Bind(2, Oldest());
  int step = find.Step();
  if (step == SQLITE_ROW) return DecodeList(find.Blob(0), urls);
  if (step != SQLITE_DONE) Fail(find.code(), N_("cannot read"));
  return false;
}

void MemoryStore::RememberSearch(const TextDigest& key, const TextList& urls) {
  std::string blob = EncodeList(urls);
  if (blob.size() > kMaxRememberedListBytes) return;
  MutexLock hold(mutex_);
  if (db_ == nullptr) return;
  Statement keep(db_, "INSERT OR REPLACE INTO searches(key, stored_at, urls) VALUES(?1, ?2, ?3)");
  keep.Bind(1, key);
  keep.Bind(2, Now());
  keep.Bind(3, blob.data(), blob.size());
  if (keep.Step() != SQLITE_DONE) Fail(keep.code(), N_("cannot write"));
}

std::int64_t MemoryStore::RememberSentenceSet(std::vector<TextDigest> sentences) {
  std::sort(sentences.begin(), sentences.end());
  sentences.erase(std::unique(sentences.begin(), sentences.end()), sentences.end());
  std::string blob = EncodeDigests(sentences);
  TextDigest digest = DigestOf(blob);
  MutexLock hold(mutex_);
  if (db_ == nullptr) return 0;
  Statement keep(db_,
                 "INSERT INTO sentence_sets(digest, stored_at, hashes) VALUES(?1, ?2, ?3) "
                 "ON CONFLICT(digest) DO UPDATE SET stored_at = excluded.stored_at "
                 "RETURNING id");
  keep.Bind(1, digest);
  keep.Bind(2, Now());
  keep.Bind(3, blob.data(), blob.size());
  if (keep.Step() != SQLITE_ROW) {
    Fail(keep.code(), N_("cannot write"));
    return 0;
  }
  std::int64_t id = keep.Int(0);
  if (keep.Step() != SQLITE_DONE) {
    Fail(keep.code(), N_("cannot write"));
    return 0;
  }
  return id;
}

std::map<TextDigest, bool> MemoryStore::FindArticle(const Text& url, Text* title) {
  std::map<TextDigest, bool> known;
  Text newest_title;
  MutexLock hold(mutex_);
  if (db_ == nullptr) return known;
  Statement find(db_,
                 "SELECT s.hashes, a.found, a.title FROM articles a "
                 "JOIN sentence_sets s ON s.id = a.set_id "
                 "WHERE a.url = ?1 AND a.stored_at >= ?2 ORDER BY a.stored_at, a.rowid");
  find.Bind(1, url.data(), url.size());
  find.Bind(2, Oldest());
  int step;
  while ((step = find.Step()) == SQLITE_ROW) {
    for (const TextDigest& digest : DecodeDigests(find.Blob(0))) known[digest] = false;
    for (const TextDigest& digest : DecodeDigests(find.Blob(1))) known[digest] = true;
    // A comparison kept before titles were has none: it leaves the one
    // an earlier or later comparison gave.
    Text row_title = find.Blob(2);
    if (!row_title.empty()) newest_title = BoundTitle(row_title);
  }
  if (step != SQLITE_DONE) {
    Fail(find.code(), N_("cannot read"));
    known.clear();
    newest_title.clear();
  }
  if (title != nullptr) *title = std::move(newest_title);
  return known;
}

void MemoryStore::RememberArticle(const Text& url, std::int64_t set_id,
                                  const std::vector<TextDigest>& found, const Text& title) {
  if (set_id == 0) return;
  std::string blob = EncodeDigests(found);
  const Text bounded = BoundTitle(title);
  MutexLock hold(mutex_);
  if (db_ == nullptr) return;
  Statement keep(db_,
                 "INSERT OR REPLACE INTO articles(url, set_id, stored_at, found, title) "
                 "VALUES(?1, ?2, ?3, ?4, ?5)");
  keep.Bind(1, url.data(), url.size());
  keep.Bind(2, set_id);
  keep.Bind(3, Now());
  keep.Bind(4, blob.data(), blob.size());
  keep.Bind(5, bounded.data(), bounded.size());
  if (keep.Step() != SQLITE_DONE) Fail(keep.code(), N_("cannot write"));
}

std::int64_t MemoryStore::StoredBytesLocked() {
  if (db_ == nullptr) return 0;
  Statement sum(
      db_,
      "SELECT (SELECT coalesce(sum(length(key) + length(urls) + 8), 0) FROM searches)"
      " + (SELECT coalesce(sum(length(url) + length(found) + length(title) + 16), 0)"
      "    FROM articles)"
      " + (SELECT coalesce(sum(length(digest) + length(hashes) + 16), 0) FROM sentence_sets)");
  if (sum.Step() != SQLITE_ROW) {
    Fail(sum.code(), N_("cannot read"));
    return 0;
  }
  return sum.Int(0);
}

// One transaction: expired entries go, then the oldest eighth of the rest
// until the bytes fit the bound, then the sentence sets no page refers to.
bool MemoryStore::Trim() {
  if (!Exec("BEGIN IMMEDIATE")) return false;
  bool ok = true;
  {
    Statement expired(db_, "DELETE FROM searches WHERE stored_at < ?1");
    expired.Bind(1, Oldest());
    ok = expired.Step() == SQLITE_DONE;
    if (!ok) Fail(expired.code(), N_("cannot trim"));
  }
  if (ok) {
    Statement expired(db_, "DELETE FROM articles WHERE stored_at < ?1");
    expired.Bind(1, Oldest());
    ok = expired.Step() == SQLITE_DONE;
    if (!ok) Fail(expired.code(), N_("cannot trim"));
  }
  ok = ok && Exec("DELETE FROM sentence_sets WHERE id NOT IN (SELECT set_id FROM articles)");
  while (ok && StoredBytesLocked() > options_.size_bound && db_ != nullptr) {
    Statement cut(db_,
                  "SELECT stored_at FROM (SELECT stored_at FROM searches UNION ALL "
                  "SELECT stored_at FROM articles) ORDER BY stored_at "
                  "LIMIT 1 OFFSET (SELECT ((SELECT count(*) FROM searches) + "
                  "(SELECT count(*) FROM articles)) / 8)");
    int step = cut.Step();
    if (step != SQLITE_ROW) {
      if (step != SQLITE_DONE) Fail(cut.code(), N_("cannot trim"));
      break;  // nothing left to delete
    }
    const std::int64_t cutoff = cut.Int(0);
    for (const char* sql : {"DELETE FROM searches WHERE stored_at <= ?1",
                            "DELETE FROM articles WHERE stored_at <= ?1"}) {
      Statement drop(db_, sql);
      drop.Bind(1, cutoff);
      if (drop.Step() != SQLITE_DONE) {
        Fail(drop.code(), N_("cannot trim"));
        ok = false;
        break;
      }
    }
    ok = ok && Exec("DELETE FROM sentence_sets WHERE id NOT IN (SELECT set_id FROM articles)");
  }
  if (db_ == nullptr) return false;
  return Exec(ok ? "COMMIT" : "ROLLBACK") && ok;
}

}  // namespace articlecheck
