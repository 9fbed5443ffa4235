#include "engine/prefs/SqlitePreferences.h"

#include <sqlite3.h>

#include <ctime>
#include <limits>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/prefs/DataDirectory.h"

namespace engine {
namespace {

enum class ValueType : int { Int = 0, Float = 1, Text = 2 };

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS preferences ("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSetSql =
    "INSERT INTO preferences(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kGetSql = "SELECT type, value FROM preferences WHERE key = ?1";
constexpr const char* kHasSql = "SELECT 1 FROM preferences WHERE key = ?1";
constexpr const char* kDeleteSql = "DELETE FROM preferences WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM preferences";

// Codes that mean the file itself is bad (or cannot be read at all), as opposed to the store being
// busy, read-only or out of space, where moving the player's file aside would be wrong.
bool MeansUnusableFile(int resultCode) {
  switch (resultCode & 0xFF) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_PERM:
    case SQLITE_FORMAT:
      return true;
    default:
      return false;
  }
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

}  // namespace

struct SqlitePreferences::Impl {
  std::filesystem::path path;
  std::filesystem::path setAside;
  sqlite3* db = nullptr;
  sqlite3_stmt* set = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* has = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;
  // Why the last open failed, and whether that failure was the file's fault.
  std::string failure;
  bool fileUnusable = false;

  ~Impl() { Close(); }

  void Close() {
    for (sqlite3_stmt** statement : {&set, &get, &has, &remove, &removeAll}) {
      sqlite3_finalize(*statement);
      *statement = nullptr;
    }
    if (db != nullptr) sqlite3_close(db);
    db = nullptr;
  }

  std::string LastError() const { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }

  void OpenStore(const std::filesystem::path& file) {
    path = file;
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    // Opening folds a write-ahead log left by a kill into the file, or drops it when the file turns
    // out unreadable. That log may hold the player's latest changes, so it is copied first and the
    // copy kept with a damaged file.
    const std::filesystem::path log = file.string() + "-wal";
    const std::filesystem::path logCopy = file.string() + "-wal.opening";
    const bool copied =
        std::filesystem::is_regular_file(log, error) &&
        std::filesystem::copy_file(log, logCopy, std::filesystem::copy_options::overwrite_existing, error);
    if (Open(file.string())) {
      if (copied) std::filesystem::remove(logCopy, error);
      return;
    }
    if (fileUnusable && std::filesystem::is_regular_file(file, error) && SetAside(copied ? logCopy : "") &&
        Open(file.string())) {
      return;
    }
    LogError("Preferences: cannot open " + file.string() + " (" + failure +
             "); keeping preferences in memory for this session, they will not be saved");
    path.clear();
    Open(":memory:");
  }

  // Opens target as the store; on failure closes everything and says why in failure/fileUnusable.
  bool Open(const std::string& target) {
    failure.clear();
    fileUnusable = false;
    int rc = sqlite3_open_v2(target.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) rc = Configure(target == ":memory:");
    if (rc == SQLITE_OK) return true;
    if (failure.empty()) failure = LastError();
    fileUnusable = fileUnusable || MeansUnusableFile(rc);
    Close();
    return false;
  }

  int Configure(bool inMemory) {
    sqlite3_extended_result_codes(db, 1);
    // Writes to this tiny file take microseconds; waiting longer would only hide a second instance.
    sqlite3_busy_timeout(db, 250);
    // A kill after a commit keeps the commit in WAL mode with NORMAL sync, without an fsync per set.
    std::string mode;
    if (int rc = QueryText("PRAGMA journal_mode=WAL", mode); rc != SQLITE_OK) return rc;
    if (!inMemory && mode != "wal") {
      // Some file systems cannot share the WAL index. A rollback journal still keeps every commit
      // through a kill; it only costs more per write, which beats not saving at all.
      LogWarning("Preferences: " + std::string(sqlite3_db_filename(db, "main")) +
                 " cannot use WAL here; using journal mode " + mode);
    }
    if (int rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr); rc != SQLITE_OK) return rc;
    // The file is small, so checking it whole at open is cheap, and it catches truncation that
    // would otherwise surface later as a failed read in the middle of play.
    std::string check;
    if (int rc = QueryText("PRAGMA quick_check", check); rc != SQLITE_OK) return rc;
    if (check != "ok") {
      failure = "integrity check: " + check;
      return SQLITE_CORRUPT;
    }
    // From here on a failure means a database that is not ours (another table of that name).
    const int rc = PrepareStatements();
    fileUnusable = rc != SQLITE_OK && (rc & 0xFF) != SQLITE_BUSY && (rc & 0xFF) != SQLITE_LOCKED;
    return rc;
  }

  int PrepareStatements() {
    if (int rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr); rc != SQLITE_OK) return rc;
    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {kSetSql, &set}, {kGetSql, &get}, {kHasSql, &has}, {kDeleteSql, &remove}, {kDeleteAllSql, &removeAll}};
    for (auto [sql, statement] : statements) {
      if (int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr); rc != SQLITE_OK) {
        return rc;
      }
    }
    return SQLITE_OK;
  }

  // The first column of the first row of sql as text.
  int QueryText(const char* sql, std::string& out) {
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

  // Moves the unusable file and its log out of the way. Nothing of the player's is deleted: the
  // data may still be recoverable by hand. logCopy is the log as it was before the open touched it.
  bool SetAside(const std::filesystem::path& logCopy) {
    const std::string base = path.string() + ".damaged-" + UtcStamp();
    std::filesystem::path target = base;
    std::error_code error;
    for (int n = 2; std::filesystem::exists(target, error); ++n) target = base + "-" + std::to_string(n);
    std::filesystem::rename(path, target, error);
    if (error) {
      failure += "; could not move it to " + target.string() + ": " + error.message();
      return false;
    }
    const std::filesystem::path log = path.string() + "-wal";
    if (!logCopy.empty()) {
      std::filesystem::rename(logCopy, target.string() + "-wal", error);
      // What is left at the old name came from that log; the fresh store must not replay it.
      if (!error) std::filesystem::remove(log, error);
    } else if (std::filesystem::exists(log, error)) {
      std::filesystem::rename(log, target.string() + "-wal", error);
    }
    std::filesystem::remove(path.string() + "-shm", error);  // an index SQLite rebuilds; no data
    setAside = target;
    LogError("Preferences: " + path.string() + " is damaged (" + failure + "); moved it to " + target.string() +
             " and started a fresh store");
    return true;
  }

  // A failed write is logged and the session goes on; a damaged file is dealt with at the next
  // open, because swapping in a fresh file mid-session would mix new keys with lost old ones.
  template <class Bind>
  void Write(sqlite3_stmt* statement, std::string_view key, const char* what, Bind bind) {
    StatementUse use(statement);
    bind(statement);
    if (sqlite3_step(statement) != SQLITE_DONE) {
      LogError(std::string("Preferences: ") + what + " '" + std::string(key) + "' failed in " + path.string() +
               ": " + LastError());
    }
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
      LogError("Preferences: reading '" + std::string(key) + "' failed in " + path.string() + ": " + LastError());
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

void SqlitePreferences::SetInt(std::string_view key, std::int32_t value) {
  impl_->Write(impl_->set, key, "writing", [&](sqlite3_stmt* statement) {
    BindText(statement, 1, key);
    sqlite3_bind_int(statement, 2, static_cast<int>(ValueType::Int));
    sqlite3_bind_int(statement, 3, value);
  });
}

void SqlitePreferences::SetFloat(std::string_view key, float value) {
  impl_->Write(impl_->set, key, "writing", [&](sqlite3_stmt* statement) {
    BindText(statement, 1, key);
    sqlite3_bind_int(statement, 2, static_cast<int>(ValueType::Float));
    sqlite3_bind_double(statement, 3, value);
  });
}

void SqlitePreferences::SetString(std::string_view key, std::string_view value) {
  impl_->Write(impl_->set, key, "writing", [&](sqlite3_stmt* statement) {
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

void SqlitePreferences::DeleteKey(std::string_view key) {
  impl_->Write(impl_->remove, key, "deleting", [&](sqlite3_stmt* statement) { BindText(statement, 1, key); });
}

void SqlitePreferences::DeleteAll() {
  impl_->Write(impl_->removeAll, "*", "deleting", [](sqlite3_stmt*) {});
}

void SqlitePreferences::Save() {}

}  // namespace engine
