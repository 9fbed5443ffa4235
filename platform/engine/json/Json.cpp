/*
 * Turns JSON text into nlohmann values and reads typed data out of them, with messages that name
 * the place and the offending value. Text passes through ParseJsonText, which refuses deep nesting
 * and NUL bytes before the parser runs. JsonReader then reads leniently: a bad field yields a
 * fallback and adds a message to a list shared with its nested readers, so one pass can report
 * many faults. ReadChecked and RecordMember are strict and throw std::invalid_argument at the
 * first fault. Both styles build on converters that return nullopt for a value of the wrong type
 * or range.
 */
#include "engine/json/Json.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

using nlohmann::json;

// Collects only the parser's complaint; the DOM parse has already failed when this runs.
class ErrorOnlySax final : public nlohmann::json_sax<json> {
 public:
  // The value callbacks return true so that the parser carries on until it meets the error.
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  // Returning false stops the parse at the first error. If the text has none, message stays empty.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
    message = error.what();
    return false;
  }
  std::string message;
};

std::string Quoted(std::string_view text) {
  // Built piecewise: g++ 12 warns falsely (-Wrestrict) on "'" + std::string(...) in release builds.
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '\'';
  quoted += text;
  quoted += '\'';
  return quoted;
}

// Shortens text to at most limit bytes ending in "...", cutting only between UTF-8 sequences.
std::string Cut(std::string text, std::size_t limit) {
  if (text.size() <= limit) return text;
  // Leaves three bytes for the dots, so limit must be at least 3 or the subtraction wraps round.
  // With limit 40, end starts at 37; if byte 37 continues a character begun at byte 36, end moves
  // back to 36 and that whole character is dropped.
  std::size_t end = limit - 3;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text + "...";
}

// In bytes, dots included; applies to values and map keys quoted in messages.
constexpr std::size_t kDescribedLength = 40;

// Writes the value's JSON text until it is longer than limit. Each level of nesting adds at least
// one byte, so the recursion ends within limit levels however deep the value is, and a huge value
// is never written out only to be cut.
void AppendBounded(const json& value, std::string& out, std::size_t limit) {
  if (out.size() > limit) return;
  if (value.is_object() || value.is_array()) {
    const bool object = value.is_object();
    out += object ? '{' : '[';
    bool first = true;
    // The length is checked before each element, so a long array stops soon after the limit is
    // passed. Brackets already open are still closed, which may add a few more bytes.
    for (auto it = value.begin(); it != value.end() && out.size() <= limit; ++it) {
      if (!first) out += ',';
      first = false;
      if (object) {
        // Wrapping the key in a json value sends it through the string branch for quoting and
        // escaping. Taking limit + 1 bytes is one more than fits, so a long key still comes out
        // too long and Cut marks it with dots.
        AppendBounded(json(std::string_view(it.key()).substr(0, limit + 1)), out, limit);
        out += ':';
      }
      AppendBounded(*it, out, limit);
    }
    out += object ? '}' : ']';
  } else if (value.is_string()) {
    // The substr may split a UTF-8 character. The replace handler writes U+FFFD for the broken
    // bytes, where the default handler would throw.
    const json head = std::string_view(value.get_ref<const std::string&>()).substr(0, limit + 1);
    out += head.dump(-1, ' ', false, json::error_handler_t::replace);
  } else {
    out += value.dump(-1, ' ', false, json::error_handler_t::replace);
  }
}

// A short rendering of a wrong value for messages; long texts are cut so a message stays one line.
std::string Describe(const json& value) {
  // The type name goes in front, so the value 5 reads as: number 5. AppendBounded may run past the
  // limit; Cut then trims the text to 40 bytes.
  std::string text;
  AppendBounded(value, text, kDescribedLength);
  return std::string(value.type_name()) + " " + Cut(std::move(text), kDescribedLength);
}

// Enough of the parser's complaint to find the fault; it quotes the whole token it last read.
constexpr std::size_t kComplaintLength = 300;

// Takes a JSON number as a 64-bit integer if it is whole and fits. Text, booleans, fractions and
// values out of range give nullopt, which leaves the error message to the caller.
std::optional<std::int64_t> AsInteger(const json& value) {
  // Tested first because is_number_integer is also true for unsigned values; one above the int64
  // maximum would otherwise be read as a negative number.
  if (value.is_number_unsigned()) {
    const auto unsignedValue = value.get<std::uint64_t>();
    if (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(unsignedValue);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_number_float()) {
    // Some writers put 3.0 for 3; an integral float inside the range is taken as the integer.
    const double number = value.get<double>();
    // 3.0 passes, while 2.5 fails the trunc test. The bound lies a little under 2^63, about
    // 9.22e18, so the cast cannot overflow, which would be undefined behaviour.
    if (std::isfinite(number) && std::trunc(number) == number && std::fabs(number) < 9.0e18) {
      return static_cast<std::int64_t>(number);
    }
  }
  return std::nullopt;
}

// Deepest bracket nesting outside strings; stops counting once past the limit.
int NestingDepth(std::string_view text) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  bool escaped = false;
  // Brackets inside strings do not count, and a backslash shields the character after it, so an
  // escaped quote does not end the string. For [[1],[2]] the result is 2. The text need not be
  // valid: a stray closing bracket takes depth below zero, but the parser rejects the text at that
  // bracket anyway.
  for (const char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      if (deepest > kMaxJsonDepth) break;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

// Accepts an optional minus sign and digits, with no plus sign, spaces or exponent. Eleven
// characters hold -2147483648, the longest 32-bit value, and keep the int64 sum far from overflow.
// Leading zeros are accepted, so "7" and "07" give the same key.
std::optional<std::int32_t> ParseInt32Key(const std::string& key) {
  if (key.empty() || key.size() > 11) return std::nullopt;
  std::size_t at = key[0] == '-' ? 1 : 0;
  // A lone minus sign has no digits and is no number.
  if (at == key.size()) return std::nullopt;
  std::int64_t value = 0;
  for (; at < key.size(); ++at) {
    if (key[at] < '0' || key[at] > '9') return std::nullopt;
    value = value * 10 + (key[at] - '0');
  }
  // The sign is applied before the range check because -2147483648 fits in 32 bits while
  // 2147483648 does not.
  if (key[0] == '-') value = -value;
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace

// Parses the text with callbacks that discard the values, just to obtain the error message: the
// DOM parse in ParseJsonText runs without exceptions and tells only that it failed. The last
// argument asks for a strict parse, so text left over after the value is an error too. Valid text
// gives an empty result.
std::string JsonParserComplaint(std::string_view text) {
  ErrorOnlySax sax;
  json::sax_parse(text.begin(), text.end(), &sax, nlohmann::detail::input_format_t::json, true);
  return sax.message;
}

// On success out holds the value and why is empty; on failure out is null and why holds the
// reason. The depth test comes before the parse, so no accepted value nests deeper than
// kMaxJsonDepth, which also bounds recursive walks over it, such as dump.
JsonParseFailure ParseJsonText(std::string_view text, json& out, std::string& why) {
  if (NestingDepth(text) > kMaxJsonDepth) {
    out = nullptr;
    why = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return JsonParseFailure::TooDeep;
  }
  // The parser takes a NUL for the end of the text and would accept whatever garbage follows it.
  if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
    out = nullptr;
    const std::string_view before = text.substr(0, nul);
    const auto lineStart = before.rfind('\n');
    // Columns count from 1. With no newline before it, a NUL at offset 4 is in column 5; with the
    // last newline at offset 3, a NUL at offset 5 is in column 2.
    const std::size_t column = lineStart == std::string_view::npos ? nul + 1 : nul - lineStart;
    why = "parse error at line " + std::to_string(1 + std::count(before.begin(), before.end(), '\n')) +
          ", column " + std::to_string(column) + ": a NUL byte";
    return JsonParseFailure::NotJson;
  }
  // The nullptr stands for no callback, and false turns exceptions off, so a failed parse comes
  // back as a discarded value.
  out = json::parse(text.begin(), text.end(), nullptr, false);
  if (!out.is_discarded()) {
    why.clear();
    return JsonParseFailure::None;
  }
  // Callers get a plain null instead of the library's discarded marker.
  out = nullptr;
  why = Cut(JsonParserComplaint(text), kComplaintLength);
  return JsonParseFailure::NotJson;
}

// Puts the source name and a fixed phrase before the reason from ParseJsonText, for callers that
// want one readable message. As there, out is null on failure.
bool TryParseJson(std::string_view text, json& out, std::string& error, std::string_view source) {
  std::string why;
  if (ParseJsonText(text, out, why) == JsonParseFailure::None) {
    error.clear();
    return true;
  }
  // "[json.exception.parse_error.101] parse error at line 1, ..." reads better without the tag.
  if (const auto close = why.find("] "); why.rfind("[json.exception", 0) == 0 && close != std::string::npos) {
    // Skips the bracket and the space after it. The depth and NUL messages do not start with the
    // tag and stay whole.
    why.erase(0, close + 2);
  }
  error = std::string(source) + ": not valid JSON: " + (why.empty() ? "unreadable text" : why);
  return false;
}

// Each failure leaves out null and an error that starts with the path; success clears error.
bool TryReadJsonFile(const std::filesystem::path& path, json& out, std::string& error) {
  // A directory opens like an empty file here and would be reported as broken JSON.
  if (std::error_code ignored; std::filesystem::is_directory(path, ignored)) {
    out = nullptr;
    error = path.string() + ": is a directory, not a file";
    return false;
  }
  // Binary mode hands the bytes to the parser without line-ending translation.
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    out = nullptr;
    error = path.string() + ": cannot be opened";
    return false;
  }
  std::ostringstream content;
  // An empty file gives empty text, which goes on to the parser and is reported as not valid JSON.
  content << file.rdbuf();
  if (file.bad()) {
    out = nullptr;
    error = path.string() + ": cannot be read";
    return false;
  }
  return TryParseJson(content.str(), out, error, path.string());
}

// Indent -1 puts everything on one line. Invalid UTF-8 becomes U+FFFD instead of an exception, and
// the library writes NaN and infinities as null; ToRecordText keeps those apart.
std::string ToCompactJson(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

namespace {

constexpr std::string_view kNaNText = "NaN";
constexpr std::string_view kInfinityText = "Infinity";
constexpr std::string_view kNegativeInfinityText = "-Infinity";

bool IsNonFinite(const json& value) { return value.is_number_float() && !std::isfinite(value.get<double>()); }

// Replaces every non-finite float under root by its text; an explicit stack, as records may nest.
void NameNonFinite(json& root) {
  // The pointers stay valid during the walk because only number leaves are overwritten, while the
  // containers holding them keep their size.
  std::vector<json*> pending{&root};
  while (!pending.empty()) {
    json& value = *pending.back();
    pending.pop_back();
    if (value.is_structured()) {
      for (json& child : value) pending.push_back(&child);
    } else if (IsNonFinite(value)) {
      const double number = value.get<double>();
      value = std::isnan(number) ? kNaNText : (number > 0 ? kInfinityText : kNegativeInfinityText);
    }
  }
}

// Read-only form of the same walk, so that ToRecordText copies the value only if there is
// something to replace.
bool HasNonFinite(const json& root) {
  std::vector<const json*> pending{&root};
  while (!pending.empty()) {
    const json& value = *pending.back();
    pending.pop_back();
    if (IsNonFinite(value)) return true;
    if (value.is_structured()) {
      for (const json& child : value) pending.push_back(&child);
    }
  }
  return false;
}

}  // namespace

// JSON has no NaN or infinity and dump would write each of them as null, losing which one it was.
// Naming them first lets ReadChecked restore them. Unlike ToCompactJson, dump is strict here and
// throws on invalid UTF-8.
std::string ToRecordText(const json& value) {
  if (!HasNonFinite(value)) return value.dump();
  json named = value;
  NameNonFinite(named);
  return named.dump();
}

json IntMapToJson(const std::map<std::int32_t, std::int32_t>& map) {
  // Starting from an object makes an empty map come out as {} and not null. Keys become text, so
  // the pair 1 and 5 is written as {"1":5}.
  json object = json::object();
  for (const auto& [key, value] : map) object[std::to_string(key)] = value;
  return object;
}

void to_json(json& out, const DateTime& value) { out = value.ToIsoString(); }

// The library finds this through argument-dependent lookup when a json value is converted to
// DateTime. Text that does not parse gets its own message, and value is left unchanged if either
// check throws.
void from_json(const json& in, DateTime& value) {
  if (!in.is_string()) throw std::invalid_argument("date-time must be ISO 8601 text, got " + Describe(in));
  const auto parsed = DateTime::ParseIso(in.get_ref<const std::string&>());
  if (!parsed) throw std::invalid_argument("not an ISO 8601 date-time: " + Describe(in));
  value = *parsed;
}

// Starts a new error list and points at value without copying it, so value must outlive this
// reader and the nested readers made from it. A value that is not an object is reported once;
// after that value_ is null and reads return their fallbacks without further messages.
JsonReader::JsonReader(const json& value, std::string source)
    : JsonReader(&value, std::move(source), {}, std::make_shared<std::vector<std::string>>()) {
  if (!value.is_object()) {
    errors_->push_back(source_ + ": must be a JSON object, got " + Describe(value));
    value_ = nullptr;
  }
}

// Serves nested readers as well: path is the trail from the root, and errors is the parent's own
// list, so faults found in a child show up in the parent. A null value makes a reader that stays
// silent.
JsonReader::JsonReader(const json* value, std::string source, std::string path,
                       std::shared_ptr<std::vector<std::string>> errors)
    : value_(value), source_(std::move(source)), path_(std::move(path)), errors_(std::move(errors)) {}

// With path items[2] and field id the result is items[2].id; at the root it is the field alone.
std::string JsonReader::FieldPath(std::string_view field) const {
  return path_.empty() ? std::string(field) : path_ + "." + std::string(field);
}

void JsonReader::Report(std::string_view field, std::string_view problem) {
  errors_->push_back(source_ + ": field " + Quoted(FieldPath(field)) + " " + std::string(problem));
}

void JsonReader::Fail(std::string_view field, std::string_view problem) { Report(field, problem); }

// Returns nullptr for an absent field but a pointer for one holding JSON null, a difference Find
// needs for its message. value_ is either null or an object, as checked wherever a reader is made,
// so a lookup by key is valid.
const json* JsonReader::Raw(std::string_view field) const {
  if (value_ == nullptr) return nullptr;
  const auto found = value_->find(field);
  return found == value_->end() ? nullptr : &*found;
}

// Counts JSON null as absent, like Find, but reports nothing.
bool JsonReader::Has(std::string_view field) const {
  const json* value = Raw(field);
  return value != nullptr && !value->is_null();
}

// The typed reads pass through here, so they agree on absence: null counts as missing, and only a
// required field is reported. A reader without a value says nothing, because its own fault is
// already in the list and a message for each of its fields would bury it.
const json* JsonReader::Find(std::string_view field, bool required) {
  if (value_ == nullptr) return nullptr;
  const json* value = Raw(field);
  if (value == nullptr || value->is_null()) {
    if (required) Report(field, value == nullptr ? "is missing" : "must not be null");
    return nullptr;
  }
  return value;
}

namespace {

// Builds on AsInteger, so 3.0 counts as 3, while 2.5, 2147483648 and the text "3" give nullopt.
std::optional<std::int32_t> ToInt32(const json& value) {
  const auto integer = AsInteger(value);
  if (!integer || *integer < std::numeric_limits<std::int32_t>::min() ||
      *integer > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(*integer);
}

std::optional<double> ToDouble(const json& value) {
  if (!value.is_number()) return std::nullopt;
  return value.get<double>();
}

// The range is checked while the number is still a double, because casting one beyond float range
// is undefined. 1e39 is refused, while 0.1 is rounded to the nearest float.
std::optional<float> ToFloat(const json& value) {
  const auto number = ToDouble(value);
  if (!number || std::fabs(*number) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(*number);
}

// Strict about type: 0, 1 and the text "true" are not booleans.
std::optional<bool> ToBool(const json& value) {
  if (!value.is_boolean()) return std::nullopt;
  return value.get<bool>();
}

std::optional<std::string> ToText(const json& value) {
  if (!value.is_string()) return std::nullopt;
  return value.get<std::string>();
}

std::optional<DateTime> ToDateTime(const json& value) {
  if (!value.is_string()) return std::nullopt;
  return DateTime::ParseIso(value.get_ref<const std::string&>());
}

// These phrases complete "must be ..." in messages of both JsonReader and ReadChecked, so they
// have to read well after those words.
constexpr std::string_view kInt32 = "a 32-bit integer";
constexpr std::string_view kInt64 = "a 64-bit integer";
constexpr std::string_view kNumber = "a number";
constexpr std::string_view kFloat = "a number in float range";
constexpr std::string_view kBool = "true or false";
constexpr std::string_view kText = "text";
constexpr std::string_view kDateTime = "an ISO 8601 date-time text";

}  // namespace

// Shared core of the scalar reads: Find settles absence, then convert either yields a T or leads
// to a message and the fallback. Reading 2.5 from field n as an integer reports: field 'n' must be
// a 32-bit integer, got number 2.5.
template <class T, class Convert>
T JsonReader::ReadOne(std::string_view field, bool required, T fallback, std::string_view kind, Convert convert) {
  const json* value = Find(field, required);
  if (value == nullptr) return fallback;
  if (std::optional<T> converted = convert(*value)) return std::move(*converted);
  Report(field, "must be " + std::string(kind) + ", got " + Describe(*value));
  return fallback;
}

// From here to DateTimeField the field is required. The fallback does not excuse an absent one; it
// only gives the caller a value so that reading can go on and gather more faults.
std::int32_t JsonReader::Int(std::string_view field, std::int32_t fallback) {
  return ReadOne(field, true, fallback, kInt32, ToInt32);
}
std::int64_t JsonReader::Int64(std::string_view field, std::int64_t fallback) {
  return ReadOne(field, true, fallback, kInt64, AsInteger);
}
double JsonReader::Double(std::string_view field, double fallback) {
  return ReadOne(field, true, fallback, kNumber, ToDouble);
}
float JsonReader::Float(std::string_view field, float fallback) {
  return ReadOne(field, true, fallback, kFloat, ToFloat);
}
bool JsonReader::Bool(std::string_view field, bool fallback) { return ReadOne(field, true, fallback, kBool, ToBool); }
std::string JsonReader::String(std::string_view field, std::string_view fallback) {
  return ReadOne(field, true, std::string(fallback), kText, ToText);
}
DateTime JsonReader::DateTimeField(std::string_view field, DateTime fallback) {
  return ReadOne(field, true, fallback, kDateTime, ToDateTime);
}

// In the Or forms an absent or null field gives the default without a message, but a value of the
// wrong type is still reported.
std::int32_t JsonReader::IntOr(std::string_view field, std::int32_t defaultValue) {
  return ReadOne(field, false, defaultValue, kInt32, ToInt32);
}
std::int64_t JsonReader::Int64Or(std::string_view field, std::int64_t defaultValue) {
  return ReadOne(field, false, defaultValue, kInt64, AsInteger);
}
double JsonReader::DoubleOr(std::string_view field, double defaultValue) {
  return ReadOne(field, false, defaultValue, kNumber, ToDouble);
}
float JsonReader::FloatOr(std::string_view field, float defaultValue) {
  return ReadOne(field, false, defaultValue, kFloat, ToFloat);
}
bool JsonReader::BoolOr(std::string_view field, bool defaultValue) {
  return ReadOne(field, false, defaultValue, kBool, ToBool);
}
std::string JsonReader::StringOr(std::string_view field, std::string_view defaultValue) {
  return ReadOne(field, false, std::string(defaultValue), kText, ToText);
}
DateTime JsonReader::DateTimeOr(std::string_view field, DateTime defaultValue) {
  return ReadOne(field, false, defaultValue, kDateTime, ToDateTime);
}

// A bad element is reported under its index and left out, so the result can be shorter than the
// array and later items move up: [1,"x",3] read as integers gives 1 and 3 plus a message for
// element [1]. Check the errors before relying on positions.
template <class T, class Convert>
std::vector<T> JsonReader::ReadArray(std::string_view field, bool required, std::string_view kind, Convert convert) {
  std::vector<T> items;
  const json* value = Find(field, required);
  if (value == nullptr) return items;
  if (!value->is_array()) {
    Report(field, "must be an array, got " + Describe(*value));
    return items;
  }
  items.reserve(value->size());
  for (std::size_t i = 0; i < value->size(); ++i) {
    if (std::optional<T> item = convert((*value)[i])) {
      items.push_back(std::move(*item));
    } else {
      Report(std::string(field) + "[" + std::to_string(i) + "]",
             "must be " + std::string(kind) + ", got " + Describe((*value)[i]));
    }
  }
  return items;
}

std::vector<std::int32_t> JsonReader::IntArray(std::string_view field) {
  return ReadArray<std::int32_t>(field, true, kInt32, ToInt32);
}
std::vector<float> JsonReader::FloatArray(std::string_view field) {
  return ReadArray<float>(field, true, kFloat, ToFloat);
}
std::vector<std::string> JsonReader::StringArray(std::string_view field) {
  return ReadArray<std::string>(field, true, kText, ToText);
}
// An absent field and an empty array both give an empty vector without a message; Has tells them
// apart.
std::vector<std::int32_t> JsonReader::IntArrayOr(std::string_view field) {
  return ReadArray<std::int32_t>(field, false, kInt32, ToInt32);
}
std::vector<float> JsonReader::FloatArrayOr(std::string_view field) {
  return ReadArray<float>(field, false, kFloat, ToFloat);
}
std::vector<std::string> JsonReader::StringArrayOr(std::string_view field) {
  return ReadArray<std::string>(field, false, kText, ToText);
}

// Returns a reader even when the field is missing or is not an object. That reader has no value,
// so reads chained on it give fallbacks and add nothing to the one message already reported.
JsonReader JsonReader::Object(std::string_view field) {
  const json* value = Find(field, true);
  if (value != nullptr && !value->is_object()) {
    Report(field, "must be an object, got " + Describe(*value));
    value = nullptr;
  }
  return JsonReader(value, source_, FieldPath(field), errors_);
}

// nullopt covers both an absent field and one that is not an object; only the second adds a
// message.
std::optional<JsonReader> JsonReader::ObjectOr(std::string_view field) {
  const json* value = Find(field, false);
  if (value == nullptr) return std::nullopt;
  if (!value->is_object()) {
    Report(field, "must be an object, got " + Describe(*value));
    return std::nullopt;
  }
  return JsonReader(value, source_, FieldPath(field), errors_);
}

// Elements that are not objects are reported and skipped, but the remaining readers keep their
// original index in the path: for [{},5,{}] the second reader returned is the one for element [2].
std::vector<JsonReader> JsonReader::ReadObjects(std::string_view field, bool required) {
  std::vector<JsonReader> readers;
  const json* value = Find(field, required);
  if (value == nullptr) return readers;
  if (!value->is_array()) {
    Report(field, "must be an array, got " + Describe(*value));
    return readers;
  }
  for (std::size_t i = 0; i < value->size(); ++i) {
    const std::string element = std::string(field) + "[" + std::to_string(i) + "]";
    if ((*value)[i].is_object()) {
      readers.push_back(JsonReader(&(*value)[i], source_, FieldPath(element), errors_));
    } else {
      Report(element, "must be an object, got " + Describe((*value)[i]));
    }
  }
  return readers;
}

// JSON keys are text, so each must pass ParseInt32Key. An entry with a bad key or value is
// reported and left out while the others are kept; if both are bad, only the key is reported.
std::map<std::int32_t, std::int32_t> JsonReader::ReadIntMap(std::string_view field, bool required) {
  std::map<std::int32_t, std::int32_t> map;
  const json* value = Find(field, required);
  if (value == nullptr) return map;
  if (!value->is_object()) {
    Report(field, "must be an object, got " + Describe(*value));
    return map;
  }
  for (const auto& [key, item] : value->items()) {
    const auto parsedKey = ParseInt32Key(key);
    const auto parsedValue = ToInt32(item);
    if (!parsedKey) {
      Report(field, "has a key that is not a 32-bit integer: " + Quoted(Cut(key, kDescribedLength)));
    } else if (!parsedValue) {
      Report(std::string(field) + "." + key, "must be " + std::string(kInt32) + ", got " + Describe(item));
    } else {
      map[*parsedKey] = *parsedValue;
    }
  }
  return map;
}

std::map<std::int32_t, std::int32_t> JsonReader::IntMap(std::string_view field) { return ReadIntMap(field, true); }
std::map<std::int32_t, std::int32_t> JsonReader::IntMapOr(std::string_view field) { return ReadIntMap(field, false); }

std::vector<JsonReader> JsonReader::Objects(std::string_view field) { return ReadObjects(field, true); }
std::vector<JsonReader> JsonReader::ObjectsOr(std::string_view field) { return ReadObjects(field, false); }

// One message per line with no newline at the end, empty when there are none. The list is shared,
// so a nested reader returns the messages of its whole family.
std::string JsonReader::ErrorText() const {
  std::string text;
  for (const auto& message : *errors_) {
    if (!text.empty()) text += '\n';
    text += message;
  }
  return text;
}

// The list is not cleared, so a second call logs the same messages again, as does a call on a
// nested reader.
bool JsonReader::LogErrors() const {
  for (const auto& message : *errors_) LogError(message);
  return Ok();
}

namespace {

std::optional<double> ToDoubleOrNamed(const json& value) {
  if (value.is_null()) return std::numeric_limits<double>::quiet_NaN();
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    if (text == kNaNText) return std::numeric_limits<double>::quiet_NaN();
    if (text == kInfinityText) return std::numeric_limits<double>::infinity();
    if (text == kNegativeInfinityText) return -std::numeric_limits<double>::infinity();
    return std::nullopt;
  }
  return ToDouble(value);
}

// Real numbers go through the range check in ToFloat. Named values bypass it, since it would
// refuse an infinity.
std::optional<float> ToFloatOrNamed(const json& value) {
  if (value.is_number()) return ToFloat(value);
  const auto number = ToDoubleOrNamed(value);
  if (!number) return std::nullopt;
  return static_cast<float>(*number);  // NaN or an infinity, which float holds
}

// Assigns out only after the conversion succeeds, so a failed read leaves it unchanged. The
// message does not say which member was read; ThrowMemberError can add that.
template <class T, class Convert>
void ReadScalar(const json& value, T& out, std::string_view kind, Convert convert) {
  std::optional<T> converted = convert(value);
  if (!converted) throw std::invalid_argument("must be " + std::string(kind) + ", got " + Describe(value));
  out = std::move(*converted);
}

// Unlike ReadArray, the first bad element throws. Items are gathered in a local vector, so out
// ends up either complete or untouched, never shortened.
template <class T, class Convert>
void ReadList(const json& value, std::vector<T>& out, std::string_view kind, Convert convert) {
  if (!value.is_array()) throw std::invalid_argument("must be an array, got " + Describe(value));
  std::vector<T> items;
  items.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    std::optional<T> item = convert(value[i]);
    if (!item) {
      throw std::invalid_argument("element " + std::to_string(i) + " must be " + std::string(kind) + ", got " +
                                  Describe(value[i]));
    }
    items.push_back(std::move(*item));
  }
  out = std::move(items);
}

}  // namespace

// The type of out picks the converter. Null is accepted only for float and double targets and for
// elements of a float list, where it becomes NaN; the other overloads throw on it.
void ReadChecked(const json& value, std::int32_t& out) { ReadScalar(value, out, kInt32, ToInt32); }
void ReadChecked(const json& value, std::int64_t& out) { ReadScalar(value, out, kInt64, AsInteger); }
void ReadChecked(const json& value, float& out) { ReadScalar(value, out, kFloat, ToFloatOrNamed); }
void ReadChecked(const json& value, double& out) { ReadScalar(value, out, kNumber, ToDoubleOrNamed); }
void ReadChecked(const json& value, bool& out) { ReadScalar(value, out, kBool, ToBool); }
void ReadChecked(const json& value, std::string& out) { ReadScalar(value, out, kText, ToText); }
void ReadChecked(const json& value, DateTime& out) { ReadScalar(value, out, kDateTime, ToDateTime); }
void ReadChecked(const json& value, std::vector<std::int32_t>& out) { ReadList(value, out, kInt32, ToInt32); }
void ReadChecked(const json& value, std::vector<std::int64_t>& out) { ReadList(value, out, kInt64, AsInteger); }
void ReadChecked(const json& value, std::vector<float>& out) { ReadList(value, out, kFloat, ToFloatOrNamed); }
void ReadChecked(const json& value, std::vector<std::string>& out) { ReadList(value, out, kText, ToText); }

// Strict counterpart of ReadIntMap: the first bad key or value throws, and out is replaced only
// once the whole object has been read.
void ReadChecked(const json& value, std::map<std::int32_t, std::int32_t>& out) {
  if (!value.is_object()) throw std::invalid_argument("must be an object, got " + Describe(value));
  std::map<std::int32_t, std::int32_t> map;
  for (const auto& [key, item] : value.items()) {
    const auto parsedKey = ParseInt32Key(key);
    if (!parsedKey) {
      throw std::invalid_argument("has a key that is not a 32-bit integer: " + Quoted(Cut(key, kDescribedLength)));
    }
    const auto parsedValue = ToInt32(item);
    if (!parsedValue) {
      throw std::invalid_argument("member " + Quoted(key) + " must be " + std::string(kInt32) + ", got " +
                                  Describe(item));
    }
    map[*parsedKey] = *parsedValue;
  }
  out = std::move(map);
}

// The result refers into object and is valid only as long as that value is. A member holding null
// counts as present here, unlike in JsonReader::Find; whether null is acceptable is left to
// whoever converts it.
const json& RecordMember(const json& object, std::string_view member) {
  if (!object.is_object()) {
    throw std::invalid_argument("record must be a JSON object, got " + Describe(object) + " (reading member " +
                                Quoted(member) + ")");
  }
  const auto found = object.find(member);
  if (found == object.end()) throw std::invalid_argument("member " + Quoted(member) + " is missing");
  return *found;
}

// Does not return. It puts the member name before the inner message, as in: member 'hp' must be a
// 32-bit integer, got boolean true. Applied again to its own exception, it places the outer name
// before the inner one.
void ThrowMemberError(std::string_view member, const std::exception& error) {
  throw std::invalid_argument("member " + Quoted(member) + " " + error.what());
}

}  // namespace engine
