// Date and time texts as records and remote values carry them, read and written under zones with
// odd offsets, daylight-saving moves and old local mean times. A text that reads gives a value
// that writes back to a text naming the same time, and the stored binary form keeps it too.

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "engine/time/DateTime.h"

namespace {

using BW::Fuzz::Require;
using engine::DateTime;

// Whole-hour, half-hour and quarter-hour zones, both hemispheres' summer times, a zone whose
// summer offset is smaller than its winter one, and old offsets in seconds (local mean times, and
// a POSIX rule spelling one out).
constexpr std::array<const char*, 12> kZones = {
    "UTC",           "Europe/Berlin",     "America/New_York", "Africa/Monrovia",
    "Asia/Kathmandu", "Australia/Lord_Howe", "Pacific/Chatham", "America/St_Johns",
    "Pacific/Kiritimati", "Europe/Dublin", "Europe/Amsterdam", "LMT+0:43:08"};

void UseZone(const char* zone) {
  static const char* current = nullptr;
  if (zone == current) return;
  setenv("TZ", zone, 1);
  tzset();
  current = zone;
}

std::string Describe(const char* zone, const std::string& text, const DateTime& value) {
  return std::string("TZ=") + zone + " text=" + text + " written=" + value.ToIsoString() +
         " ticks=" + std::to_string(value.Ticks()) + " kind=" + std::to_string(static_cast<int>(value.Kind()));
}

void RequireWritesBack(const char* zone, const std::string& origin, const DateTime& value) {
  const std::string written = value.ToIsoString();
  const std::optional<DateTime> again = DateTime::ParseIso(written);
  Require(again.has_value(), "a written date-time does not read back", Describe(zone, origin, value));
  Require(again->Ticks() == value.Ticks() && again->Kind() == value.Kind(),
          "a written date-time reads back as another time", Describe(zone, origin, value));
  const DateTime stored = DateTime::FromBinary(value.ToBinary());
  Require(stored.Ticks() == value.Ticks() && stored.Kind() == value.Kind(),
          "the binary form reads back as another time", Describe(zone, origin, value));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const char* zone = kZones[input.ConsumeIntegralInRange<std::size_t>(0, kZones.size() - 1)];
  UseZone(zone);

  // A stored binary value may be any 64 bits.
  const DateTime stored = DateTime::FromBinary(input.ConsumeIntegral<std::int64_t>());
  RequireWritesBack(zone, "binary", stored);

  const std::string text = input.ConsumeRemainingBytesAsString();
  if (const std::optional<DateTime> parsed = DateTime::ParseIso(text)) RequireWritesBack(zone, text, *parsed);
  return 0;
}
