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

// A record shaped like the game's: numbers, a flag, a text, a date, a list and a map, written
// with the JSON library's own conversions as the save service's records are.
struct Record {
  int count = 0;
  float share = 0.0f;
  bool seen = false;
  std::string name;
  engine::DateTime when;
  std::vector<int> levels;
  std::map<std::string, int> wallets;
  bool operator==(const Record&) const = default;
};

void to_json(json& out, const Record& record) {
  out = {{"count", record.count}, {"seen", record.seen},   {"share", record.share},
         {"name", record.name},   {"when", record.when},   {"levels", record.levels},
         {"wallets", record.wallets}};
}

void from_json(const json& in, Record& record) {
  in.at("count").get_to(record.count);
  in.at("share").get_to(record.share);
  in.at("seen").get_to(record.seen);
  in.at("name").get_to(record.name);
  in.at("when").get_to(record.when);
  in.at("levels").get_to(record.levels);
  in.at("wallets").get_to(record.wallets);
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

  const Record record = save.LoadJson<Record>(kKey);
  if (record != Record{}) {
    save.SaveJson(kKey, record);
    Require(save.LoadJson<Record>(kKey) == record, "a loaded record does not load back as itself after a save",
            store->GetString(kKey));
  }

  // Replaces an unreadable date with the default, and must then read that default back.
  const engine::DateTime fallback(2026, 1, 2, 3, 4, 5, engine::DateTimeKind::Utc);
  const engine::DateTime date = save.LoadAndSaveDefaultDateTime(kKey, fallback);
  Require(save.LoadDateTime(kKey, engine::DateTime::MinValue()) == date, "a stored date does not read back");
  return 0;
}
