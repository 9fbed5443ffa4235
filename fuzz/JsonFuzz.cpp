// Outside JSON through the engine's helpers: a text parses or is refused with a message naming its
// source; what parses writes back as the same value; every typed reader either gives the field's
// exact value or reports it.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/json/Json.h"

namespace {

using nlohmann::json;
using BW::Fuzz::Require;

// Reads each of the first fields with every reader, and nested objects a couple of levels down
// (the parser already bounds the depth; this keeps one input cheap).
void ReadEveryWay(engine::JsonReader& reader, const json& object, int depth) {
  int fields = 0;
  for (const auto& [key, value] : object.items()) {
    if (++fields > 8) break;
    const std::size_t before = reader.Errors().size();
    const std::int32_t integer = reader.Int(key, 0);
    const bool intReported = reader.Errors().size() > before;
    if (!intReported) {
      Require(value.is_number(), "Int read a field that is not a number without a message", key);
      Require(value.get<double>() == static_cast<double>(integer), "Int changed the field's value", value.dump());
    } else if (value.is_number_integer()) {
      constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
      const bool fits = value.is_number_unsigned()
                            ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax)
                            : value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                  value.get<std::int64_t>() <= kMax;
      Require(!fits, "Int refused a 32-bit integer", value.dump());
    }
    reader.Int64(key);
    reader.Double(key);
    reader.Float(key);
    reader.Bool(key);
    reader.String(key);
    reader.DateTimeField(key);
    reader.IntOr(key, 1);
    reader.Int64Or(key, 1);
    reader.FloatOr(key, 1.0f);
    reader.DateTimeOr(key, {});
    reader.IntArrayOr(key);
    reader.FloatArrayOr(key);
    reader.StringArrayOr(key);
    reader.IntMapOr(key);
    if (depth < 2 && value.is_object()) {
      engine::JsonReader inner = reader.Object(key);
      ReadEveryWay(inner, value, depth + 1);
    }
    if (depth < 2 && value.is_array()) {
      std::vector<engine::JsonReader> elements = reader.ObjectsOr(key);
      std::size_t next = 0;
      for (const json& element : value) {
        if (element.is_object() && next < elements.size()) ReadEveryWay(elements[next++], element, depth + 1);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const BW::Fuzz::QuietLog quiet;
  const std::string_view text = BW::Fuzz::AsText(data, size);

  json value;
  std::string error;
  if (!engine::TryParseJson(text, value, error, "fuzz.json")) {
    Require(value.is_null(), "a refused text left a value behind");
    Require(error.rfind("fuzz.json: ", 0) == 0, "the refusal does not name its source", error);
    return 0;
  }
  Require(error.empty(), "an accepted text came with a message", error);
  // A NUL byte is never part of JSON text, so a text holding one cannot be whole.
  Require(text.find('\0') == std::string_view::npos, "a text with a NUL byte was accepted");
  Require(engine::JsonParserComplaint(text).empty(), "the parser complains about a text it accepted");

  const std::string compact = engine::ToCompactJson(value);
  json again;
  Require(engine::TryParseJson(compact, again, error, "compact"), "the compact form does not parse", error);
  Require(again == value, "the compact form reads back as another value", compact);

  if (value.is_object()) {
    engine::JsonReader reader(value, "fuzz.json");
    ReadEveryWay(reader, value, 0);
    for (const std::string& message : reader.Errors()) {
      Require(message.rfind("fuzz.json: ", 0) == 0, "a reader message does not name its source", message);
    }
  }
  return 0;
}
