// Stored values through the save service, as a damaged or hand-edited store hands them back: any
// text, integer or float under a key the game reads as a record, a number, a flag or a date. No
// read may fail or misbehave; a record the JSON helpers refuse is refused here too; a record that
// loads saves and loads back as itself.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "core/PrefsSaveService.h"
#include "engine/json/Json.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/time/DateTime.h"

namespace {

using nlohmann::json;
using BW::Fuzz::Require;

// A record shaped like the game's: numbers, a flag, a text, a date, a list and a map, read the
// way records from outside are, through the checked reading.
struct Record {
  std::int32_t count = 0;
  float share = 0.0f;
  bool seen = false;
  std::string name;
  engine::DateTime when;
  std::vector<std::int32_t> levels;
  std::map<std::int32_t, std::int32_t> starsByLevel;
};

void to_json(json& out, const Record& record) {
  out = {{"count", record.count}, {"share", record.share},   {"seen", record.seen},
         {"name", record.name},   {"when", record.when},     {"levels", record.levels},
         {"stars", engine::IntMapToJson(record.starsByLevel)}};
}

void from_json(const json& in, Record& record) {
  engine::ReadMember(in, "count", record.count);
  engine::ReadMember(in, "share", record.share);
  engine::ReadMember(in, "seen", record.seen);
  engine::ReadMember(in, "name", record.name);
  engine::ReadMember(in, "when", record.when);
  engine::ReadMember(in, "levels", record.levels);
  engine::ReadMember(in, "stars", record.starsByLevel);
}

constexpr const char* kKey = "fuzz.record";

}  // namespace

// Dates in records are read in the process's zone; UTC makes a run the same on every machine (the
// date-time target goes through the zones).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("TZ", "UTC", 1);
  tzset();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const BW::Fuzz::QuietLog quiet;
  FuzzedDataProvider input(data, size);
  auto store = std::make_shared<engine::MemoryPreferences>();
  BW::Core::PrefsSaveService save(store);

  // A store keeps the type each value was set with; the game may find any of them under a key.
  std::string text;
  switch (input.ConsumeIntegralInRange(0, 2)) {
    case 0:
      store->SetInt(kKey, input.ConsumeIntegral<std::int32_t>());
      break;
    case 1:
      store->SetFloat(kKey, input.ConsumeFloatingPoint<float>());
      break;
    default:
      text = input.ConsumeRemainingBytesAsString();
      store->SetString(kKey, text);
      break;
  }

  save.LoadInt(kKey, -1);
  save.LoadBool(kKey, false);
  save.LoadFloat(kKey, 0.5f);
  save.LoadString(kKey, "");
  save.LoadDateTime(kKey, engine::DateTime::MinValue()).ToIsoString();

  const json loaded = save.LoadJson<json>(kKey);
  if (!text.empty()) {
    json parsed;
    std::string error;
    const bool helpersAccept = engine::TryParseJson(text, parsed, error, kKey);
    Require(helpersAccept || loaded.is_null(), "the save service loads a record the JSON helpers refuse", error);
    Require(loaded.is_null() || text.find('\0') == std::string::npos, "a stored record with a NUL byte was loaded");
    if (helpersAccept) Require(loaded == parsed, "the save service reads another value than the JSON helpers", text);
  }

  // Whatever loads saves as a text that loads back to the same record (compared by their texts,
  // since a NaN share is not equal to itself).
  save.SaveJson(kKey, save.LoadJson<Record>(kKey));
  const std::string saved = store->GetString(kKey);
  save.SaveJson(kKey, save.LoadJson<Record>(kKey));
  Require(store->GetString(kKey) == saved, "a loaded record does not load back as itself after a save", saved);

  // Replaces an unreadable date with the default, and must then read that default back.
  const engine::DateTime fallback(2026, 1, 2, 3, 4, 5, engine::DateTimeKind::Utc);
  const engine::DateTime date = save.LoadAndSaveDefaultDateTime(kKey, fallback);
  Require(save.LoadDateTime(kKey, engine::DateTime::MinValue()) == date, "a stored date does not read back");
  return 0;
}
