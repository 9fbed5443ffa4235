// events: lists what the game sent to its analytics, crash-reporter and attribution stand-ins, in
// order, from the event log in the game's data directory.
//
//   events [--data DIR] [--session N] [--json]
//
// Without --data it reads the game's own data directory. --session N keeps one session's records.
// The table has one line per record (seq, session, backend, kind, name, then each parameter as
// name:type=value, texts quoted) and any broken collection limit on a line of its own below it, led
// by "!". With --json every record is one JSON object per line.
// Exit codes: 0 listed (also when empty), 1 bad arguments, 2 no readable event log.

#include <charconv>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/DataDirectory.h"
#include "sdk/analytics/EventLog.h"
#include "sdk/analytics/EventLogText.h"

namespace {

int Usage(std::string_view problem) {
  std::cerr << "events: " << problem << "\nusage: events [--data DIR] [--session N] [--json]\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path data = engine::DefaultDataDirectory();
  std::optional<int> session;
  bool json = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--json") {
      json = true;
    } else if (arg == "--data" && i + 1 < argc) {
      data = argv[++i];
    } else if (arg == "--session" && i + 1 < argc) {
      const std::string_view text = argv[++i];
      int value = 0;
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
      if (ec != std::errc() || end != text.data() + text.size()) {
        return Usage("--session takes a session number, not '" + std::string(text) + "'");
      }
      session = value;
    } else if (arg == "--help" || arg == "-h") {
      std::cout << "usage: events [--data DIR] [--session N] [--json]\n";
      return 0;
    } else {
      return Usage("unknown argument '" + std::string(arg) + "'");
    }
  }
  std::string error;
  const std::filesystem::path file = sdk::analytics::EventLogPath(data);
  const auto records = sdk::analytics::ReadEventLog(file, &error);
  if (records.empty() && !error.empty()) {
    std::cerr << "events: " << error << "\n";
    return 2;
  }
  const auto shown = sdk::analytics::SessionRecords(records, session);
  std::cout << (json ? sdk::analytics::FormatEventJsonLines(shown) : sdk::analytics::FormatEventTable(shown));
  if (!error.empty()) std::cerr << "events: " << error << "\n";
  return 0;
}
