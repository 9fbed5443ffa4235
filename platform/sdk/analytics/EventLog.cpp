/*
 * Writes records as rows of a SQLite table and reads them back. Append numbers a record, sends it
 * through one prepared INSERT, keeps it in memory and then raises Recorded, while ReadEventLog
 * opens a file on its own read-only connection and rebuilds the records. Parameters and warnings
 * travel as JSON text, one column for each list, so the writing and parsing helpers must agree on
 * keys and type names. The constructor hands its connection to db_ after the whole setup has
 * worked, and a null db_ makes Append work in memory alone.
 */
#include "sdk/analytics/EventLog.h"

#include <sqlite3.h>

#include <charconv>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace sdk::analytics {

namespace {

// The short keys are part of the file format, since ParseParams looks up the same three. A long
// "moves" of 2 is stored as [{"n":"moves","t":"long","v":"2"}].
nlohmann::json ParamsJson(const std::vector<RecordedValue>& params) {
  nlohmann::json out = nlohmann::json::array();
  for (const RecordedValue& p : params) out.push_back({{"n", p.name}, {"t", ToString(p.type)}, {"v", p.value}});
  return out;
}

// Outside data: any shape is read without throwing, and what is not understood is reported.
bool ParseParams(const std::string& text, std::vector<RecordedValue>& out) {
  // With exceptions turned off, bad text gives a discarded value. That is not an array, so the
  // next check catches it too.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_array()) return false;
  for (const nlohmann::json& item : json) {
    if (!item.is_object()) return false;
    const auto n = item.find("n");
    const auto t = item.find("t");
    const auto v = item.find("v");
    if (n == item.end() || t == item.end() || v == item.end() || !n->is_string() || !t->is_string() || !v->is_string())
      return false;
    const std::optional<ValueType> type = ValueTypeFromString(t->get<std::string>());
    if (!type) return false;
    // Items before a bad one are already in out when a later one returns false, so the caller has
    // to clear it.
    out.push_back({n->get<std::string>(), *type, v->get<std::string>()});
  }
  return true;
}

// Appends to out, so a warning ReadEventLog has already put there stays first.
bool ParseWarnings(const std::string& text, std::vector<std::string>& out) {
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_array()) return false;
  for (const nlohmann::json& item : json) {
    if (!item.is_string()) return false;
    out.push_back(item.get<std::string>());
  }
  return true;
}

// As INTEGER PRIMARY KEY, seq is the row's own key: a second row with the same number is refused.
// IF NOT EXISTS leaves the rows of an earlier run in place.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events(seq INTEGER PRIMARY KEY, session INTEGER NOT NULL, backend TEXT NOT NULL,"
    " kind TEXT NOT NULL, name TEXT NOT NULL, params TEXT NOT NULL, warnings TEXT NOT NULL)";

// SQLite gives a null pointer for a NULL column, from which a std::string must not be built. The
// text is copied because the pointer lasts only until the next step or finalize.
std::string Text(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  return text ? reinterpret_cast<const char*>(text) : std::string();
}

}  // namespace

// These words are stored in the file, so ValueTypeFromString must accept the same three.
const char* ToString(ValueType type) {
  switch (type) {
    case ValueType::Text: return "string";
    case ValueType::Long: return "long";
    case ValueType::Double: return "double";
  }
  return "string";
}

std::optional<ValueType> ValueTypeFromString(std::string_view text) {
  if (text == "string") return ValueType::Text;
  if (text == "long") return ValueType::Long;
  if (text == "double") return ValueType::Double;
  return std::nullopt;
}

// to_chars ignores the locale, and the shortest form of a double takes at most 24 characters, so
// the buffer cannot run out. 2.5 gives "2.5" and 100.0 gives "100".
std::string InvariantDouble(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// A token of four characters or fewer shows none of them: "abcd" gives "****", "abcde" gives
// "ab****". An empty token stays empty, so a missing one can still be told apart.
std::string MaskToken(std::string_view token) {
  if (token.empty()) return {};
  return std::string(token.substr(0, token.size() > 4 ? 2 : 0)) + "****";
}

// The statement goes before the connection, because sqlite3_close refuses while a statement is
// open. Both calls accept null, so a partly set up Db can be destroyed as well.
struct EventLog::Db {
  sqlite3* db = nullptr;
  sqlite3_stmt* insert = nullptr;
  ~Db() {
    sqlite3_finalize(insert);
    sqlite3_close(db);
  }
};

EventLog::EventLog() = default;

EventLog::EventLog(std::filesystem::path file) : path_(std::move(file)) {
  std::error_code ec;
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
  auto db = std::make_unique<Db>();
  // A failed open normally still leaves a handle, which supplies the message here and is closed by
  // Db when the constructor returns.
  if (sqlite3_open(path_.string().c_str(), &db->db) != SQLITE_OK) {
    Fail("cannot open the event log " + path_.string() + ": " + sqlite3_errmsg(db->db));
    return;
  }
  // Waits up to two seconds for another connection's lock instead of failing at once. It comes
  // before the setup, which may need that lock itself.
  sqlite3_busy_timeout(db->db, 2000);
  char* error = nullptr;
  const std::string setup = std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; ") + kSchema;
  if (sqlite3_exec(db->db, setup.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    Fail("the event log " + path_.string() + " cannot be used: " + (error ? error : "unknown error"));
    sqlite3_free(error);
    return;
  }
  sqlite3_stmt* max = nullptr;
  if (sqlite3_prepare_v2(db->db, "SELECT COALESCE(MAX(seq), 0) FROM events", -1, &max, nullptr) == SQLITE_OK &&
      sqlite3_step(max) == SQLITE_ROW) {
    // Numbering goes on from the file: a highest seq of 2 gives 3, and an empty table gives 0 + 1
    // = 1.
    nextSeq_ = sqlite3_column_int64(max, 0) + 1;
  }
  sqlite3_finalize(max);
  if (sqlite3_prepare_v2(db->db,
                         "INSERT INTO events(seq, session, backend, kind, name, params, warnings) VALUES(?,?,?,?,?,?,?)",
                         -1, &db->insert, nullptr) != SQLITE_OK) {
    Fail("the event log " + path_.string() + " cannot be written: " + sqlite3_errmsg(db->db));
    return;
  }
  db_ = std::move(db);
}

EventLog::~EventLog() = default;

// Logs while no problem is known yet, so a file that fails on each Append gives one log line. The
// text kept is that of the latest failure.
void EventLog::Fail(std::string problem) {
  if (problem_.empty()) engine::LogError(problem);
  problem_ = std::move(problem);
}

// Any seq or session the caller filled in is overwritten. The returned reference points into
// records_, so it holds until the next Append, which may move the vector's contents. A failed
// insert still uses up its number.
const EventRecord& EventLog::Append(EventRecord record) {
  record.seq = nextSeq_++;
  record.session = session_;
  if (db_) {
    sqlite3_stmt* s = db_->insert;
    const std::string params = ParamsJson(record.params).dump();
    const std::string warnings = nlohmann::json(record.warnings).dump();
    sqlite3_bind_int64(s, 1, record.seq);
    sqlite3_bind_int(s, 2, record.session);
    sqlite3_bind_text(s, 3, record.backend.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 4, record.kind.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 5, record.name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 6, params.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 7, warnings.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(s) != SQLITE_DONE) {
      Fail("record " + std::to_string(record.seq) + " did not reach the event log " + path_.string() + ": " +
           sqlite3_errmsg(db_->db));
    }
    // The statement must be reset after success and failure alike, or the next Append could not
    // bind to it. This follows the error text above, which is read while it still describes the
    // step.
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
  records_.push_back(std::move(record));
  Recorded(records_.back());
  return records_.back();
}

std::vector<EventRecord> EventLog::Last(std::size_t count) const {
  // The comparison keeps the unsigned subtraction from wrapping: 5 records and a count of 2 start
  // at index 3, a count of 9 starts at 0.
  const std::size_t from = records_.size() > count ? records_.size() - count : 0;
  return {records_.begin() + static_cast<std::ptrdiff_t>(from), records_.end()};
}

std::filesystem::path EventLogPath(const std::filesystem::path& dataDirectory) {
  return dataDirectory / "analytics_events.sqlite";
}

std::vector<EventRecord> ReadEventLog(const std::filesystem::path& file, std::string* error) {
  std::vector<EventRecord> out;
  const auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return std::vector<EventRecord>{};
  };
  std::error_code ec;
  // Checked first so that a missing file, or a directory of that name, gets its own message.
  if (!std::filesystem::is_regular_file(file, ec)) return fail("no event log at " + file.string());
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    std::string why = "cannot open the event log " + file.string() + ": " + sqlite3_errmsg(db);
    sqlite3_close(db);
    return fail(why);
  }
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT seq, session, backend, kind, name, params, warnings FROM events ORDER BY seq", -1,
                         &s, nullptr) != SQLITE_OK) {
    std::string why = file.string() + " is not an event log: " + sqlite3_errmsg(db);
    sqlite3_close(db);
    return fail(why);
  }
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(s)) == SQLITE_ROW) {
    EventRecord r;
    r.seq = sqlite3_column_int64(s, 0);
    r.session = sqlite3_column_int(s, 1);
    r.backend = Text(s, 2);
    r.kind = Text(s, 3);
    r.name = Text(s, 4);
    if (!ParseParams(Text(s, 5), r.params)) {
      r.params.clear();
      r.warnings.push_back("record " + std::to_string(r.seq) + ": its parameters could not be read");
    }
    if (!ParseWarnings(Text(s, 6), r.warnings)) {
      r.warnings.push_back("record " + std::to_string(r.seq) + ": its warnings could not be read");
    }
    out.push_back(std::move(r));
  }
  // Rows read before the failure are still returned along with the reason. On success *error is
  // left untouched, so the caller should pass in an empty string.
  if (step != SQLITE_DONE && error) *error = "the event log " + file.string() + " stops early: " + sqlite3_errmsg(db);
  sqlite3_finalize(s);
  sqlite3_close(db);
  return out;
}

}  // namespace sdk::analytics
