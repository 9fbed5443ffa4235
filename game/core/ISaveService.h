#pragma once
// The game's one persistence interface. Every value that survives a restart is one key of the
// engine's preferences store, written and read through here. The interface knows no keys; each
// owner names its own (see SaveKeys).
//
// Encodings: bool is the integer 1/0 (read true when the stored integer is not 0, so bool and int
// share a key freely); a date-time is the decimal text of its 64-bit binary form; a record is its
// compact JSON text, with NaN and the infinities as the texts "NaN", "Infinity" and "-Infinity"
// (earlier builds wrote null, which still reads as NaN). Every write reaches persistent storage
// before it returns true, deletions included; false means the store could not write it
// (SaveProblem() says why): the value is still read back for the rest of the session and the store
// tries to write again at the next change. No read ever fails: a missing key gives the caller's
// default; a record that does not parse (nested deeper than 256 levels included) or does not fit
// T gives T{} and the console error "Load Json key: {0} error {1} {2}" while the stored text is
// kept. The message quotes only a bounded part of the stored text.
// Main thread only.

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/json/Json.h"
#include "engine/time/DateTime.h"

namespace BW::Core {

// Persistence of settings, progress and every other saved value. Records passed to SaveJson and
// LoadJson need nlohmann to_json/from_json functions with the member names they store; a from_json
// reads every number through engine::ReadMember, never the library's unchecked get<int>, since the
// stored text comes from outside. Plain numbers, texts and lists of them (T with an
// engine::ReadChecked) are read checked by LoadJson itself.
class ISaveService {
 public:
  virtual ~ISaveService() = default;

  // Stores the value under key and flushes; true when it is committed.
  virtual bool Save(std::string_view key, int value) = 0;
  virtual bool Save(std::string_view key, float value) = 0;
  virtual bool Save(std::string_view key, std::string_view value) = 0;
  virtual bool Save(std::string_view key, const engine::DateTime& dateTime) = 0;
  virtual bool Save(std::string_view key, bool value) = 0;
  // A literal would otherwise pick the bool overload.
  bool Save(std::string_view key, const char* value) { return Save(key, std::string_view(value)); }
  bool Save(std::string_view key, const std::string& value) { return Save(key, std::string_view(value)); }
  // Stores value unless the key holds a larger integer, compared with the stored value in the same
  // transaction: for counts that only grow, whatever another process stored meanwhile.
  virtual bool SaveAtLeast(std::string_view key, int value) = 0;
  // Why writes do not reach the disk, for the player ("the disk is full"); empty while they do.
  virtual std::string SaveProblem() const = 0;

  // Stores data as compact JSON and flushes; a failure is logged as
  // "Save Json key: {0} error {1} {2}" and leaves the key as the failed step left it.
  template <class T>
  bool SaveJson(std::string_view key, const T& data);
  // The record stored under key; T{} when missing or empty (silently) or unreadable (logged).
  template <class T>
  T LoadJson(std::string_view key) const;

  // True exactly when the key holds a non-zero integer; defaultValue when the key is missing.
  virtual bool LoadBool(std::string_view key, bool defaultValue) const = 0;
  virtual int LoadInt(std::string_view key, int defaultValue) const = 0;
  virtual float LoadFloat(std::string_view key, float defaultValue) const = 0;
  virtual std::string LoadString(std::string_view key, std::string_view defaultValue) const = 0;
  // The stored date-time when its text parses as a signed 64-bit integer; otherwise defaultValue.
  virtual engine::DateTime LoadDateTime(std::string_view key,
                                        const engine::DateTime& defaultValue) const = 0;
  // As LoadDateTime; when the default is returned it is also stored.
  virtual engine::DateTime LoadAndSaveDefaultDateTime(std::string_view key,
                                                      const engine::DateTime& defaultValue) = 0;

  virtual bool HasKey(std::string_view key) const = 0;
  // Deletes the key, committed at once (true).
  virtual bool RemoveKey(std::string_view key) = 0;
  // Deletes every key of the store, also those written to it directly; committed at once (true).
  virtual bool ClearAllPrefs() = 0;
  // Stores the integer only when the key is missing; true when nothing was left uncommitted.
  virtual bool SaveIfNew(std::string_view key, int value) = 0;

 protected:
  // Shared by every implementation so the two console messages stay identical.
  static void ReportSaveJsonError(std::string_view key, const std::exception& error);
  static void ReportLoadJsonError(std::string_view key, std::string_view errorText);
  // The JSON of a stored text; nullopt (and the load message) when it does not parse.
  static std::optional<nlohmann::json> ParseStoredJson(std::string_view key, const std::string& text);
  static std::string DescribeException(const std::exception& error);
};

template <class T>
bool ISaveService::SaveJson(std::string_view key, const T& data) {
  try {
    const nlohmann::json json = data;
    return Save(key, std::string_view(engine::ToRecordText(json)));
  } catch (const std::exception& error) {
    ReportSaveJsonError(key, error);
    return false;
  }
}

template <class T>
concept CheckedJsonValue = requires(const nlohmann::json& json, T& value) { engine::ReadChecked(json, value); };

template <class T>
T ISaveService::LoadJson(std::string_view key) const {
  const std::string text = LoadString(key, {});
  if (text.empty()) {
    return T{};
  }
  const std::optional<nlohmann::json> json = ParseStoredJson(key, text);
  if (!json) {
    return T{};
  }
  // Valid JSON of the wrong shape is only detected by the record's from_json, which reports it by
  // throwing; it is as unreadable as a syntax error.
  try {
    if constexpr (CheckedJsonValue<T>) {
      T value{};
      engine::ReadChecked(*json, value);
      return value;
    } else {
      return json->get<T>();
    }
  } catch (const std::exception& error) {
    ReportLoadJsonError(key, DescribeException(error));
    return T{};
  }
}

}  // namespace BW::Core
