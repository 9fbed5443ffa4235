#include "engine/prefs/SqlitePreferences.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <ctime>
#include <limits>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/DataDirectory.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

enum class ValueType : int { Int = 0, Float = 1, Text = 2 };

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS preferences ("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSetSql =
    "INSERT INTO preferences(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
// The comparison with the stored row happens inside the statement's own transaction.
constexpr const char* kSetAtLeastSql =
    "INSERT INTO preferences(key, type, value) VALUES(?1, 0, ?2) "
    "ON CONFLICT(key) DO UPDATE SET type = 0, value = excluded.value WHERE type <> 0 OR value < excluded.value";
// For changes made without the file's values at hand: they must not replace what it holds.
constexpr const char* kSetIfMissingSql =
    "INSERT INTO preferences(key, type, value) VALUES(?1, ?2, ?3) ON CONFLICT(key) DO NOTHING";
constexpr const char* kGetSql = "SELECT type, value FROM preferences WHERE key = ?1";
constexpr const char* kAllSql = "SELECT key, type, value FROM preferences";
constexpr const char* kHasSql = "SELECT 1 FROM preferences WHERE key = ?1";
constexpr const char* kDeleteSql = "DELETE FROM preferences WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM preferences";

// Log pages after which the checkpoint thread folds the log into the file (about 4 MiB). The main
// thread only does it itself when that thread is not running, or when writes came so thick and fast
// that the log could not start over for 16384 pages (64 MiB): it bounds the log on a small disk.
constexpr int kCheckpointPages = 1000;
constexpr int kInlineCheckpointPages = 16384;
// A log reset after a checkpoint is cut back to this size, so one burst does not keep it large.
constexpr const char* kJournalSizeLimit = "PRAGMA journal_size_limit=1048576";
constexpr int kBusyMilliseconds = 250;  // writes take microseconds; longer would only hide a second instance

// Only what SQLite itself calls broken is the file's fault; every other failure is the machine's.
bool MeansDamagedFile(int resultCode) {
  const int primary = resultCode & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool WritableByUs(const fs::path& path) { return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0; }

// Why nothing can be written, in words for the player.
std::string DescribeProblem(int resultCode, int systemErrno, const fs::path& file) {
  const int primary = resultCode & 0xFF;
  if (primary == SQLITE_FULL || systemErrno == ENOSPC || systemErrno == EDQUOT) return "the disk is full";
  if (systemErrno == EROFS) return "the disk is read-only";
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return "another program is using the progress file";
  std::error_code error;
  for (const char* suffix : {"-wal", "-shm"}) {
    const fs::path companion = file.string() + suffix;
    if (fs::exists(companion, error) && !fs::is_regular_file(companion, error)) {
      return "\"" + companion.filename().string() + "\" next to the progress file is not a file";
    }
  }
  if (fs::exists(file, error) && faccessat(AT_FDCWD, file.c_str(), R_OK, AT_EACCESS) != 0) {
    return "the progress file may not be read";
  }
  if (fs::exists(file, error) && !WritableByUs(file)) return "the progress file is read-only";
  if (!WritableByUs(file.parent_path().empty() ? fs::path(".") : file.parent_path())) {
    return "the folder of the progress file is read-only";
  }
  if (primary == SQLITE_READONLY || primary == SQLITE_PERM || systemErrno == EACCES || systemErrno == EPERM) {
    return "the progress file may not be written";
  }
  return "the disk reports an error";
}

// A file: URI for path, so SQLite takes the query that follows as options.
std::string FileUri(const fs::path& path, const char* query) {
  std::string uri = "file:";
  for (const unsigned char c : path.string()) {
    if (std::isalnum(c) != 0 || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri + "?" + query;
}

// Resets a kept statement when a call is done with it, whatever way the call leaves.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* statement_;
};

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // SQLITE_STATIC: the view outlives the step, and copying would cost more than the insert. An empty
  // view may have no data pointer, which SQLite would bind as NULL: a key that can never be written.
  sqlite3_bind_text(statement, index, text.data() != nullptr ? text.data() : "", static_cast<int>(text.size()),
                    SQLITE_STATIC);
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
  return buffer;
}

// The first column of the first row of sql as text.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
      const auto* text = sqlite3_column_text(statement, 0);
      out = text != nullptr ? reinterpret_cast<const char*>(text) : "";
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(statement);
  return rc;
}

// Folds the log into the file on its own thread and connection, so a commit on the main thread
// never pays for a checkpoint. PASSIVE never waits for the writer, and the writer never waits for it.
class Checkpointer {
 public:
  ~Checkpointer() { Stop(); }

  void Start(const std::string& file) {
    Stop();
    stop_ = false;
    due_ = false;
    thread_ = std::thread([this, file] { Run(file); });
  }
  void Stop() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  bool Running() const { return running_.load(std::memory_order_relaxed); }
  void Poke() {
    {
      std::lock_guard lock(mutex_);
      due_ = true;
    }
    wake_.notify_one();
  }

 private:
  void Run(const std::string& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      // The main thread folds the log in itself once it grows past its bound.
      sqlite3_close(db);
      return;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    running_ = true;
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || due_; });
      if (stop_) break;
      due_ = false;
      lock.unlock();
      sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      lock.lock();
    }
    running_ = false;
    sqlite3_close(db);
  }

  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  bool due_ = false;
  std::atomic<bool> running_ = false;
};

// Why an open failed.
struct Failure {
  int code = SQLITE_OK;
  int systemErrno = 0;
  std::string text;
  bool damaged = false;
};

}  // namespace

struct SqlitePreferences::Impl {
  fs::path file;      // the store asked for
  fs::path path;      // the file whose values are served
  fs::path setAside;
  sqlite3* db = nullptr;
  bool onFile = false;  // db is the file; otherwise a copy in memory that the file could not take
  std::string problem;
  // Keys changed while the file could not be written, with whether the change only raises an int.
  std::map<std::string, bool, std::less<>> pending;
  bool clearedAll = false;
  bool startedFromFile = true;  // the memory copy began with the file's values
  sqlite3_stmt* set = nullptr;
  sqlite3_stmt* setAtLeast = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* has = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;
  Checkpointer checkpointer;

  ~Impl() {
    checkpointer.Stop();
    // A last try, so changes made while the disk refused them are not lost if it has room now.
    if (!onFile && (!pending.empty() || clearedAll)) TryFileAgain();
    Close();
  }

  void Close() {
    checkpointer.Stop();
    FinalizeStatements();
    if (db != nullptr) sqlite3_close(db);
    db = nullptr;
    onFile = false;
  }

  void FinalizeStatements() {
    for (sqlite3_stmt** statement : {&set, &setAtLeast, &get, &has, &remove, &removeAll}) {
      sqlite3_finalize(*statement);
      *statement = nullptr;
    }
  }

  std::string LastError() const { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }

  void OpenStore(const fs::path& target) {
    file = target;
    std::error_code error;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), error);
    MendStaleCompanions();
    Failure failure;
    sqlite3* opened = OpenWritable(kBusyMilliseconds, failure);
    if (opened == nullptr && failure.damaged && fs::is_regular_file(file, error) && SetAside(failure)) {
      opened = OpenWritable(kBusyMilliseconds, failure);
    }
    if (opened != nullptr) {
      UseFile(opened);
      return;
    }
    StartInMemory(DescribeProblem(failure.code, failure.systemErrno, file), failure.text);
  }

  // A session that could only read the file may have left its shared index (or log) read-only; once
  // the file itself is writable, those must be too, or they would keep the store read-only for ever.
  // Changing their mode keeps their content and any process that has them open.
  void MendStaleCompanions() const {
    std::error_code error;
    if (!fs::is_regular_file(file, error) || !WritableByUs(file)) return;
    const fs::perms mode = fs::status(file, error).permissions();
    for (const char* suffix : {"-shm", "-wal"}) {
      const fs::path companion = file.string() + suffix;
      if (fs::is_regular_file(companion, error) && !WritableByUs(companion)) {
        fs::permissions(companion, mode, error);
      }
    }
  }

  // The file opened for writing and checked; null with the reason when it cannot be.
  sqlite3* OpenWritable(int busyMilliseconds, Failure& failure) const {
    failure = {};
    sqlite3* opened = nullptr;
    std::error_code error;
    const bool fresh = !fs::exists(file, error) || fs::file_size(file, error) == 0;
    int rc = sqlite3_open_v2(file.c_str(), &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) rc = Configure(opened, busyMilliseconds, fresh, failure);
    if (rc == SQLITE_OK) return opened;
    failure.code = rc;
    if (opened != nullptr) {
      failure.systemErrno = sqlite3_system_errno(opened);
      if (failure.text.empty()) failure.text = sqlite3_errmsg(opened);
    } else if (failure.text.empty()) {
      failure.text = "out of memory";
    }
    failure.damaged = failure.damaged || MeansDamagedFile(rc);
    sqlite3_close(opened);
    return nullptr;
  }

  static int Configure(sqlite3* opened, int busyMilliseconds, bool fresh, Failure& failure) {
    sqlite3_extended_result_codes(opened, 1);
    // Until the file is known to be good, closing must not fold its log into it: the log may hold
    // the player's latest changes, and it goes aside with a damaged file as it is.
    sqlite3_db_config(opened, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(opened, busyMilliseconds);
    // Set before anything is written. A new file holds nothing of the player's yet, so it is
    // created without syncs (switching it to WAL would otherwise sync a rollback journal, the file
    // and the new log one after another on the first launch); from the first value on, NORMAL.
    if (int rc = sqlite3_exec(opened, fresh ? "PRAGMA synchronous=OFF" : "PRAGMA synchronous=NORMAL", nullptr, nullptr,
                              nullptr);
        rc != SQLITE_OK) {
      return rc;
    }
    // A kill after a commit keeps the commit in WAL mode with NORMAL sync, without an fsync per set.
    std::string mode;
    if (int rc = QueryText(opened, "PRAGMA journal_mode=WAL", mode); rc != SQLITE_OK) return rc;
    // The file is small, so checking it whole at open is cheap, and it catches truncation that
    // would otherwise surface later as a failed read in the middle of play.
    std::string check;
    if (int rc = QueryText(opened, "PRAGMA quick_check", check); rc != SQLITE_OK) return rc;
    if (check != "ok") {
      failure.text = "integrity check: " + check;
      return SQLITE_CORRUPT;
    }
    // A file that can be read but not written (its mode, its folder, its index) says so only when a
    // write begins; asking for the write lock finds out now, before the game counts on it.
    if (int rc = sqlite3_exec(opened, "BEGIN IMMEDIATE; ROLLBACK", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
      return rc;
    }
    if (sqlite3_db_readonly(opened, "main") == 1) {
      failure.text = "it opens read-only";
      return SQLITE_READONLY;
    }
    if (int rc = sqlite3_exec(opened, kJournalSizeLimit, nullptr, nullptr, nullptr); rc != SQLITE_OK) return rc;
    if (int rc = sqlite3_exec(opened, kSchema, nullptr, nullptr, nullptr); rc != SQLITE_OK) {
      // A database with a table of that name that is not ours cannot be used either.
      failure.damaged = (rc & 0xFF) == SQLITE_ERROR;
      return rc;
    }
    if (int rc = sqlite3_exec(opened, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr); rc != SQLITE_OK) return rc;
    sqlite3_db_config(opened, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return SQLITE_OK;
  }

  int PrepareStatements() {
    const std::pair<const char*, sqlite3_stmt**> statements[] = {{kSetSql, &set},       {kSetAtLeastSql, &setAtLeast},
                                                                 {kGetSql, &get},       {kHasSql, &has},
                                                                 {kDeleteSql, &remove}, {kDeleteAllSql, &removeAll}};
    for (auto [sql, statement] : statements) {
      if (int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr); rc != SQLITE_OK) {
        return rc;
      }
    }
    return SQLITE_OK;
  }

  void UseFile(sqlite3* opened) {
    Close();
    db = opened;
    if (int rc = PrepareStatements(); rc != SQLITE_OK) {
      // Statements over a table just created cannot fail but for lack of memory.
      throw std::runtime_error("Preferences: preparing statements failed: " + LastError() + " (" + std::to_string(rc) + ")");
    }
    std::string mode;
    if (QueryText(db, "PRAGMA journal_mode", mode) == SQLITE_OK && mode != "wal") {
      // Some file systems cannot share the WAL index. A rollback journal still keeps every commit
      // through a kill; it only costs more per write, which beats not saving at all.
      LogWarning("Preferences: " + file.string() + " cannot use WAL here; using journal mode " + mode);
    }
    onFile = true;
    path = file;
    problem.clear();
    pending.clear();
    clearedAll = false;
    startedFromFile = true;
    sqlite3_wal_autocheckpoint(db, 0);
    sqlite3_wal_hook(db, &Impl::OnCommit, this);
    checkpointer.Start(file.string());
  }

  static int OnCommit(void* self, sqlite3* db, const char* schema, int pages) {
    if (pages < kCheckpointPages) return SQLITE_OK;
    Checkpointer& checkpointer = static_cast<Impl*>(self)->checkpointer;
    if (pages >= kInlineCheckpointPages || !checkpointer.Running()) {
      sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    } else {
      checkpointer.Poke();
    }
    return SQLITE_OK;
  }

  // From here on the session's values live in memory, starting from what the file holds, and each
  // change tries the file again. Said once per spell, not per write.
  void StartInMemory(std::string why, const std::string& detail) {
    // Mid-session the file's own connection still reads; at open the file is read afresh.
    std::vector<std::pair<std::string, std::pair<int, sqlite3_value*>>> rows;
    const bool haveRows = onFile && ReadRows(rows);
    Close();
    path.clear();
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK || PrepareStatements() != SQLITE_OK) {
      throw std::runtime_error("Preferences: an in-memory database cannot be opened: " + LastError());
    }
    sqlite3_busy_timeout(db, kBusyMilliseconds);
    const bool read = haveRows ? InsertRows(rows) : CopyFromFile();
    for (auto& row : rows) sqlite3_value_free(row.second.second);
    if (haveRows) path = file;
    startedFromFile = read;
    problem = std::move(why);
    LogError("Preferences: " + file.string() + " cannot be written (" + problem + "; " + detail + "); " +
             (read ? "playing on with the values it holds" : "nothing could be read from it, playing on from defaults") +
             ". Changes are kept for this session and saved as soon as it can be written.");
  }

  bool ReadRows(std::vector<std::pair<std::string, std::pair<int, sqlite3_value*>>>& rows) const {
    sqlite3_stmt* all = nullptr;
    int rc = sqlite3_prepare_v2(db, kAllSql, -1, &all, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(all)) == SQLITE_ROW) {
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
      rows.emplace_back(std::string(key, static_cast<std::size_t>(sqlite3_column_bytes(all, 0))),
                        std::pair{sqlite3_column_int(all, 1), sqlite3_value_dup(sqlite3_column_value(all, 2))});
      rc = SQLITE_OK;
    }
    sqlite3_finalize(all);
    return rc == SQLITE_DONE;
  }

  bool InsertRows(const std::vector<std::pair<std::string, std::pair<int, sqlite3_value*>>>& rows) {
    for (const auto& [key, row] : rows) {
      StatementUse use(set);
      BindText(set, 1, key);
      sqlite3_bind_int(set, 2, row.first);
      sqlite3_bind_value(set, 3, row.second);
      if (sqlite3_step(set) != SQLITE_DONE) return false;
    }
    return true;
  }

  // Reads every row of the file into the memory copy, read-only. When the shared index cannot be
  // made (a full disk, a read-only folder), holding the file alone keeps that index in memory; a
  // file whose log holds nothing can also be read as it lies.
  bool CopyFromFile() {
    std::error_code error;
    if (!fs::is_regular_file(file, error)) return false;
    const fs::path log = file.string() + "-wal";
    const bool logEmpty = !fs::is_regular_file(log, error) || fs::file_size(log, error) == 0;
    struct Attempt {
      const char* query;
      bool exclusive;
    };
    for (const Attempt attempt : {Attempt{"mode=ro", false}, Attempt{"mode=ro", true}, Attempt{"immutable=1", false}}) {
      if (std::string(attempt.query) == "immutable=1" && !logEmpty) continue;
      if (CopyFrom(FileUri(file, attempt.query), attempt.exclusive)) {
        path = file;
        return true;
      }
    }
    return false;
  }

  bool CopyFrom(const std::string& uri, bool exclusive) {
    sqlite3_stmt* attach = nullptr;
    bool attached = sqlite3_prepare_v2(db, "ATTACH ?1 AS disk", -1, &attach, nullptr) == SQLITE_OK;
    if (attached) {
      sqlite3_bind_text(attach, 1, uri.c_str(), -1, SQLITE_TRANSIENT);
      attached = sqlite3_step(attach) == SQLITE_DONE;
    }
    sqlite3_finalize(attach);
    if (!attached) return false;
    std::string tables;
    bool ok = (!exclusive || sqlite3_exec(db, "PRAGMA disk.locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK) &&
              QueryText(db, "SELECT count(*) FROM disk.sqlite_master WHERE name = 'preferences'", tables) == SQLITE_OK;
    if (ok && tables != "0") {
      ok = sqlite3_exec(db, "INSERT INTO main.preferences SELECT key, type, value FROM disk.preferences", nullptr,
                        nullptr, nullptr) == SQLITE_OK;
    }
    sqlite3_exec(db, "DETACH disk", nullptr, nullptr, nullptr);
    if (!ok) sqlite3_exec(db, "DELETE FROM main.preferences", nullptr, nullptr, nullptr);
    return ok;
  }

  // Reopens the file for writing and writes this session's changes into it; on success the store is
  // back on the file. Quiet when the file still refuses: that was said when it began.
  void TryFileAgain() {
    MendStaleCompanions();
    Failure failure;
    sqlite3* opened = OpenWritable(0, failure);
    if (opened == nullptr) return;
    if (!WritePending(opened)) {
      sqlite3_exec(opened, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(opened);
      return;
    }
    const std::string was = problem;
    const bool merged = !startedFromFile;
    UseFile(opened);
    LogInfo("Preferences: " + file.string() + " can be written again (it could not: " + was + "); " +
            (merged ? "its values are back, with what this session added where it had none"
                    : "this session's changes are saved in it"));
  }

  // The session's changes in one transaction. When the session never saw the file's values (it
  // could not be read), its changes were made from defaults: they only fill in keys the file lacks
  // and raise counts, and delete nothing, so the player's real values win.
  bool WritePending(sqlite3* target) {
    if (sqlite3_exec(target, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    if (clearedAll && startedFromFile &&
        sqlite3_exec(target, kDeleteAllSql, nullptr, nullptr, nullptr) != SQLITE_OK) {
      return false;
    }
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* raise = nullptr;
    sqlite3_stmt* erase = nullptr;
    bool ok = sqlite3_prepare_v2(target, startedFromFile ? kSetSql : kSetIfMissingSql, -1, &upsert, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(target, kSetAtLeastSql, -1, &raise, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(target, kDeleteSql, -1, &erase, nullptr) == SQLITE_OK;
    for (auto it = pending.begin(); ok && it != pending.end(); ++it) {
      const auto& [key, atLeast] = *it;
      StatementUse use(get);
      BindText(get, 1, key);
      sqlite3_stmt* statement = startedFromFile ? erase : nullptr;
      if (sqlite3_step(get) == SQLITE_ROW) {
        statement = atLeast && sqlite3_column_int(get, 0) == static_cast<int>(ValueType::Int) ? raise : upsert;
      }
      if (statement == nullptr) continue;
      BindText(statement, 1, key);
      if (statement == upsert) {
        sqlite3_bind_value(statement, 2, sqlite3_column_value(get, 0));
        sqlite3_bind_value(statement, 3, sqlite3_column_value(get, 1));
      } else if (statement == raise) {
        sqlite3_bind_value(statement, 2, sqlite3_column_value(get, 1));
      }
      ok = sqlite3_step(statement) == SQLITE_DONE;
      sqlite3_reset(statement);
      sqlite3_clear_bindings(statement);
    }
    for (sqlite3_stmt* statement : {upsert, raise, erase}) sqlite3_finalize(statement);
    return ok && sqlite3_exec(target, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  }

  // Moves the damaged file and its log out of the way, as they are. Nothing of the player's is
  // deleted: the data may still be recoverable by hand.
  bool SetAside(Failure& failure) {
    const std::string base = file.string() + ".damaged-" + UtcStamp();
    fs::path target = base;
    std::error_code error;
    for (int n = 2; fs::exists(target, error); ++n) target = base + "-" + std::to_string(n);
    fs::rename(file, target, error);
    if (error) {
      failure.text += "; could not move it to " + target.string() + ": " + error.message();
      failure.damaged = false;
      return false;
    }
    const fs::path log = file.string() + "-wal";
    if (fs::exists(log, error)) fs::rename(log, target.string() + "-wal", error);
    fs::remove(file.string() + "-shm", error);  // an index SQLite rebuilds; no data
    setAside = target;
    LogError("Preferences: " + file.string() + " is damaged (" + failure.text + "); moved it to " + target.string() +
             " and started a fresh store");
    return true;
  }

  // One change: committed to the file when it takes it; otherwise kept in memory (false).
  template <class Bind>
  bool Write(sqlite3_stmt* Impl::*slot, std::string_view key, bool everyKey, bool atLeast, Bind bind) {
    if (!onFile) TryFileAgain();
    int rc = Step(this->*slot, bind);
    if (onFile) {
      if (rc == SQLITE_DONE) return true;
      // The disk stopped taking writes in the middle of the session (it filled up, say).
      const int systemErrno = sqlite3_system_errno(db);
      const std::string detail = std::string(everyKey ? "deleting every key" : "writing '" + std::string(key) + "'") +
                                 " failed: " + LastError();
      StartInMemory(DescribeProblem(rc, systemErrno, file), detail);
      rc = Step(this->*slot, bind);
    }
    if (rc == SQLITE_DONE) {
      if (everyKey) {
        clearedAll = true;
        pending.clear();
      } else {
        pending.insert_or_assign(std::string(key), atLeast);
      }
    }
    return false;
  }

  template <class Bind>
  static int Step(sqlite3_stmt* statement, Bind& bind) {
    StatementUse use(statement);
    bind(statement);
    return sqlite3_step(statement);
  }

  // Steps a lookup of key; true with the row's type when the key exists.
  bool Find(std::string_view key, sqlite3_stmt* statement, ValueType& type) const {
    BindText(statement, 1, key);
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
      type = static_cast<ValueType>(sqlite3_column_int(statement, 0));
      return true;
    }
    if (rc != SQLITE_DONE) {
      LogError("Preferences: reading '" + std::string(key) + "' failed in " + file.string() + ": " + LastError());
    }
    return false;
  }
};

SqlitePreferences::SqlitePreferences() : SqlitePreferences(DefaultPreferencesPath()) {}

SqlitePreferences::SqlitePreferences(std::filesystem::path file) : impl_(std::make_unique<Impl>()) {
  impl_->OpenStore(file);
}

SqlitePreferences::~SqlitePreferences() = default;

const std::filesystem::path& SqlitePreferences::Path() const { return impl_->path; }
const std::filesystem::path& SqlitePreferences::SetAsidePath() const { return impl_->setAside; }
std::string SqlitePreferences::WriteProblem() const { return impl_->problem; }

bool SqlitePreferences::SetInt(std::string_view key, std::int32_t value) {
  return impl_->Write(&Impl::set, key, false, false, [&](sqlite3_stmt* statement) {
    BindText(statement, 1, key);
    sqlite3_bind_int(statement, 2, static_cast<int>(ValueType::Int));
    sqlite3_bind_int(statement, 3, value);
  });
}

bool SqlitePreferences::SetIntAtLeast(std::string_view key, std::int32_t value) {
  return impl_->Write(&Impl::setAtLeast, key, false, true, [&](sqlite3_stmt* statement) {
    BindText(statement, 1, key);
    sqlite3_bind_int(statement, 2, value);
  });
}

bool SqlitePreferences::SetFloat(std::string_view key, float value) {
  return impl_->Write(&Impl::set, key, false, false, [&](sqlite3_stmt* statement) {
    BindText(statement, 1, key);
    sqlite3_bind_int(statement, 2, static_cast<int>(ValueType::Float));
    sqlite3_bind_double(statement, 3, value);
  });
}

bool SqlitePreferences::SetString(std::string_view key, std::string_view value) {
  return impl_->Write(&Impl::set, key, false, false, [&](sqlite3_stmt* statement) {
    BindText(statement, 1, key);
    sqlite3_bind_int(statement, 2, static_cast<int>(ValueType::Text));
    BindText(statement, 3, value);
  });
}

std::int32_t SqlitePreferences::GetInt(std::string_view key, std::int32_t defaultValue) const {
  StatementUse use(impl_->get);
  ValueType type{};
  if (!impl_->Find(key, impl_->get, type) || type != ValueType::Int) return defaultValue;
  return sqlite3_column_int(impl_->get, 1);
}

float SqlitePreferences::GetFloat(std::string_view key, float defaultValue) const {
  StatementUse use(impl_->get);
  ValueType type{};
  if (!impl_->Find(key, impl_->get, type) || type != ValueType::Float) return defaultValue;
  // SQLite stores a NaN as NULL; hand back what was written, as the memory store does.
  if (sqlite3_column_type(impl_->get, 1) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
  return static_cast<float>(sqlite3_column_double(impl_->get, 1));
}

std::string SqlitePreferences::GetString(std::string_view key, std::string_view defaultValue) const {
  StatementUse use(impl_->get);
  ValueType type{};
  if (!impl_->Find(key, impl_->get, type) || type != ValueType::Text) return std::string(defaultValue);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(impl_->get, 1));
  return text != nullptr ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(impl_->get, 1)))
                         : std::string();
}

bool SqlitePreferences::HasKey(std::string_view key) const {
  StatementUse use(impl_->has);
  BindText(impl_->has, 1, key);
  return sqlite3_step(impl_->has) == SQLITE_ROW;
}

bool SqlitePreferences::DeleteKey(std::string_view key) {
  return impl_->Write(&Impl::remove, key, false, false, [&](sqlite3_stmt* statement) { BindText(statement, 1, key); });
}

bool SqlitePreferences::DeleteAll() {
  return impl_->Write(&Impl::removeAll, {}, true, false, [](sqlite3_stmt*) {});
}

void SqlitePreferences::Save() {}

}  // namespace engine
