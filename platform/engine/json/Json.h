#pragma once
// JSON helpers over nlohmann-json for records with named fields: parsing outside text without
// exceptions, typed field readers whose messages name the source and the field, and compact
// writing. Include <nlohmann/json.hpp> in the .cpp that builds or walks the values.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/time/DateTime.h"

namespace engine {

// Parses text that came from outside the program (a file, a stored record, a remote value); never
// throws. On failure returns false, leaves out null and sets error to
// "<source>: not valid JSON: <where and why>". The whole text counts: a NUL byte is refused like
// any other stray byte. Nesting deeper than kMaxJsonDepth is refused, so
// no later recursive walk (dump, compare, get) can run out of stack on hostile input.
inline constexpr int kMaxJsonDepth = 256;
bool TryParseJson(std::string_view text, nlohmann::json& out, std::string& error, std::string_view source);

// The same parse for callers that word their own message. On failure `why` is the parser's
// complaint as it words it ("[json.exception.parse_error.101] parse error at line 1, ...") or
// "nested deeper than 256 levels"; a complaint quoting a huge token is cut to a bounded prefix.
enum class JsonParseFailure { None, NotJson, TooDeep };
JsonParseFailure ParseJsonText(std::string_view text, nlohmann::json& out, std::string& why);

// The parser's own complaint about a text that is not JSON, as the parser words it
// ("[json.exception.parse_error.101] parse error at line 1, ..."); empty when the text parses.
std::string JsonParserComplaint(std::string_view text);

// Reads a whole file and parses it as above; the source in messages is the path. A missing,
// unreadable or directory path is reported as such, not as broken JSON.
bool TryReadJsonFile(const std::filesystem::path& path, nlohmann::json& out, std::string& error);

// Compact JSON text (no spaces). Invalid UTF-8 in strings is replaced by U+FFFD instead of throwing.
std::string ToCompactJson(const nlohmann::json& value);

// Compact text of a stored record. JSON has no number for NaN and the infinities, and the library
// would write them as null, which no float reads back; they are written as the texts "NaN",
// "Infinity" and "-Infinity", which ReadChecked reads. Invalid UTF-8 throws the library's
// type_error, as dump() does, so the caller can refuse the write instead of storing a changed text.
std::string ToRecordText(const nlohmann::json& value);

// Checked reading of records from outside (a record's from_json; ISaveService::LoadJson uses it
// for plain numbers, texts and lists of them). The library's get<int> converts 1e30 or a 65-bit
// integer without a check (undefined behaviour); these throw std::invalid_argument naming the
// wanted kind and a bounded description of the value instead. Integers and numbers follow
// JsonReader's rules; floats and doubles also read "NaN", "Infinity", "-Infinity" and null (what
// earlier builds wrote for any of them, read as NaN).
void ReadChecked(const nlohmann::json& value, std::int32_t& out);
void ReadChecked(const nlohmann::json& value, std::int64_t& out);
void ReadChecked(const nlohmann::json& value, float& out);
void ReadChecked(const nlohmann::json& value, double& out);
void ReadChecked(const nlohmann::json& value, bool& out);
void ReadChecked(const nlohmann::json& value, std::string& out);
void ReadChecked(const nlohmann::json& value, DateTime& out);
void ReadChecked(const nlohmann::json& value, std::vector<std::int32_t>& out);
void ReadChecked(const nlohmann::json& value, std::vector<std::int64_t>& out);
void ReadChecked(const nlohmann::json& value, std::vector<float>& out);
void ReadChecked(const nlohmann::json& value, std::vector<std::string>& out);
// An object written by IntMapToJson.
void ReadChecked(const nlohmann::json& value, std::map<std::int32_t, std::int32_t>& out);

// The member of a record object, for ReadMember; throws std::invalid_argument when the value is not
// an object or the member is missing.
const nlohmann::json& RecordMember(const nlohmann::json& object, std::string_view member);
[[noreturn]] void ThrowMemberError(std::string_view member, const std::exception& error);

// ReadChecked on one member: "member 'count' must be a 32-bit integer, got number 1e+30".
template <class T>
void ReadMember(const nlohmann::json& object, std::string_view member, T& out) {
  const nlohmann::json& value = RecordMember(object, member);
  try {
    ReadChecked(value, out);
  } catch (const std::invalid_argument& error) {
    ThrowMemberError(member, error);
  }
}

// An int-keyed map as an object with decimal-text keys ({"0": 3, "5": 1}), the form records use.
nlohmann::json IntMapToJson(const std::map<std::int32_t, std::int32_t>& map);

// Date-times are written as ISO 8601 text (DateTime::ToIsoString). from_json throws
// std::invalid_argument on anything else; it is meant for record loads that already guard against
// exceptions. Outside input should go through JsonReader::DateTimeField instead.
void to_json(nlohmann::json& json, const DateTime& value);
void from_json(const nlohmann::json& json, DateTime& value);

// JsonReader: reads the fields of one JSON object and collects a message for every field that is
// missing or of the wrong kind, then hands back the caller's fallback, so a loader reads every
// field it needs and checks Ok() once. Messages read "<source>: field '<path>' <problem>", where
// the path includes the parents ("cells[2].x"). Readers made by Object()/Objects() share the
// parent's message list. The JSON value must outlive the readers. Never throws.
//
// Required readers (Int, String, ...) report a missing field; the *Or readers give their default
// for a missing or null field silently. Both report a field that is present with the wrong kind.
class JsonReader {
 public:
  // source names the file or record in messages ("levels/level_12.json", "stored RATING_DATA").
  // A value that is not an object is reported at once.
  JsonReader(const nlohmann::json& value, std::string source);
  // The reader keeps a pointer to the value, so a temporary would dangle.
  JsonReader(const nlohmann::json&& value, std::string source) = delete;

  // Present and not null.
  bool Has(std::string_view field) const;
  // The field's value, or nullptr when it is missing; for shapes the typed readers do not cover.
  const nlohmann::json* Raw(std::string_view field) const;

  // Integers must be JSON integers (or floats with an integral value) inside the type's range.
  std::int32_t Int(std::string_view field, std::int32_t fallback = 0);
  std::int64_t Int64(std::string_view field, std::int64_t fallback = 0);
  // Any JSON number.
  double Double(std::string_view field, double fallback = 0.0);
  float Float(std::string_view field, float fallback = 0.0f);
  bool Bool(std::string_view field, bool fallback = false);
  std::string String(std::string_view field, std::string_view fallback = {});
  // An ISO 8601 text as DateTime::ParseIso reads it.
  DateTime DateTimeField(std::string_view field, DateTime fallback = {});

  std::int32_t IntOr(std::string_view field, std::int32_t defaultValue);
  std::int64_t Int64Or(std::string_view field, std::int64_t defaultValue);
  double DoubleOr(std::string_view field, double defaultValue);
  float FloatOr(std::string_view field, float defaultValue);
  bool BoolOr(std::string_view field, bool defaultValue);
  std::string StringOr(std::string_view field, std::string_view defaultValue);
  DateTime DateTimeOr(std::string_view field, DateTime defaultValue);

  // Arrays whose every element has the kind; a bad element is reported by index and skipped.
  std::vector<std::int32_t> IntArray(std::string_view field);
  std::vector<float> FloatArray(std::string_view field);
  std::vector<std::string> StringArray(std::string_view field);
  // The same, but a missing or null field gives an empty array silently.
  std::vector<std::int32_t> IntArrayOr(std::string_view field);
  std::vector<float> FloatArrayOr(std::string_view field);
  std::vector<std::string> StringArrayOr(std::string_view field);

  // An object written by IntMapToJson; a key that is not a decimal 32-bit integer, or a value that
  // is not a 32-bit integer, is reported and skipped.
  std::map<std::int32_t, std::int32_t> IntMap(std::string_view field);
  std::map<std::int32_t, std::int32_t> IntMapOr(std::string_view field);

  // A nested object. When it is missing or not an object, that is reported once and the returned
  // reader gives fallbacks without further messages.
  JsonReader Object(std::string_view field);
  // A nested object that may be absent: nullopt when missing or null; reported when not an object.
  std::optional<JsonReader> ObjectOr(std::string_view field);
  // An array of objects: one reader per element, named "field[i]"; a missing array is reported,
  // a non-object element is reported and skipped.
  std::vector<JsonReader> Objects(std::string_view field);
  std::vector<JsonReader> ObjectsOr(std::string_view field);

  // Records a problem found by the caller's own checks: "<source>: field '<path>' <problem>".
  void Fail(std::string_view field, std::string_view problem);

  bool Ok() const { return errors_->empty(); }
  const std::vector<std::string>& Errors() const { return *errors_; }
  // Every message, one per line.
  std::string ErrorText() const;
  // Writes every message through LogError; returns Ok().
  bool LogErrors() const;
  const std::string& Source() const { return source_; }
  // The field's full path as messages show it.
  std::string FieldPath(std::string_view field) const;

 private:
  JsonReader(const nlohmann::json* value, std::string source, std::string path,
             std::shared_ptr<std::vector<std::string>> errors);
  // nullptr when missing or null (reporting a missing required field); the value otherwise.
  const nlohmann::json* Find(std::string_view field, bool required);
  void Report(std::string_view field, std::string_view problem);
  template <class T, class Convert>
  T ReadOne(std::string_view field, bool required, T fallback, std::string_view kind, Convert convert);
  template <class T, class Convert>
  std::vector<T> ReadArray(std::string_view field, bool required, std::string_view kind, Convert convert);
  std::vector<JsonReader> ReadObjects(std::string_view field, bool required);
  std::map<std::int32_t, std::int32_t> ReadIntMap(std::string_view field, bool required);

  const nlohmann::json* value_;  // nullptr: a missing nested object, already reported
  std::string source_;
  std::string path_;
  std::shared_ptr<std::vector<std::string>> errors_;
};

}  // namespace engine
