#pragma once
// The local event log behind the analytics, crash-reporter and attribution stand-ins. Every call
// those SDKs would have sent (events, user properties, custom keys, ad revenue, attribution start
// and consent) becomes one record, in call order, typed and with its parameters in the order given.
// Records go to a SQLite file in the data directory (WAL, synchronous=NORMAL: a record survives a
// kill of the process right after Append) and to an in-memory view of this run for tests and the
// debug panel. A log opened without a file keeps only the view.
//
// Broken storage never stops the game: a file that cannot be opened or written is reported once
// through the engine log, WriteProblem() says why, and records are still kept in memory.
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Signal.h"

namespace sdk::analytics {

enum class ValueType { Text, Long, Double };

// "string", "long", "double".
const char* ToString(ValueType type);
std::optional<ValueType> ValueTypeFromString(std::string_view text);

struct RecordedValue {
  std::string name;
  ValueType type = ValueType::Text;
  // Numbers in their invariant text form (a dot before decimals).
  std::string value;
  bool operator==(const RecordedValue&) const = default;
};

struct EventRecord {
  std::int64_t seq = 0;      // 1, 2, ... across runs over the same file
  std::int32_t session = 0;  // the analytics session the record was made in
  std::string backend;       // "analytics", "crashlytics", "attribution"
  std::string kind;          // "event", "user_property", "custom_key", "ad_revenue", "start", ...
  std::string name;          // event name, property or key name, revenue source...
  std::vector<RecordedValue> params = {};
  // Broken collection limits of the real service; the record itself is kept whole.
  std::vector<std::string> warnings = {};
  bool operator==(const EventRecord&) const = default;
};

class EventLog {
 public:
  // Memory only.
  EventLog();
  // Opens or creates the log file, creating its directory.
  explicit EventLog(std::filesystem::path file);
  ~EventLog();
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  // Numbers the record, stamps the current session and stores it; gives the stored record.
  const EventRecord& Append(EventRecord record);

  // The session stamped on later records.
  void SetSession(std::int32_t session) { session_ = session; }
  std::int32_t Session() const { return session_; }

  // What this run recorded, oldest first.
  const std::vector<EventRecord>& Records() const { return records_; }
  // The newest `count` records of this run, oldest first.
  std::vector<EventRecord> Last(std::size_t count) const;

  const std::filesystem::path& Path() const { return path_; }
  // Why records do not reach the file; empty while they do.
  const std::string& WriteProblem() const { return problem_; }

  // Raised after each Append with the stored record.
  engine::Signal<const EventRecord&> Recorded;

 private:
  struct Db;
  void Fail(std::string problem);

  std::filesystem::path path_;
  std::unique_ptr<Db> db_;
  std::string problem_;
  std::vector<EventRecord> records_;
  std::int64_t nextSeq_ = 1;
  std::int32_t session_ = 0;
};

// The log file of a data directory.
std::filesystem::path EventLogPath(const std::filesystem::path& dataDirectory);

// Every record of a log file, oldest first. A missing or unreadable file gives nothing and the
// reason in *error; a record whose parameters do not parse is kept with a warning naming its seq.
std::vector<EventRecord> ReadEventLog(const std::filesystem::path& file, std::string* error = nullptr);

// The invariant text of a double: the shortest form that reads back the same, "." for decimals.
std::string InvariantDouble(double value);

// A token as it may appear in logs: its first two characters, then "****".
std::string MaskToken(std::string_view token);

}  // namespace sdk::analytics
