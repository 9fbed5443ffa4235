/*
 * Lays records out as padded text lines or as one JSON object per line. FormatEventTable builds on
 * FormatEventLine and adds the heading and warnings, so both must use the same column widths.
 */
#include "sdk/analytics/EventLogText.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

namespace sdk::analytics {

std::string FormatEventLine(const EventRecord& r) {
  std::string params;
  for (const RecordedValue& p : r.params) {
    if (!params.empty()) params += ' ';
    // dump() adds quotes and escapes, so a line break inside a text cannot split the record's
    // line.
    const std::string value = p.type == ValueType::Text ? nlohmann::json(p.value).dump() : p.value;
    params += fmt::format("{}:{}={}", p.name, ToString(p.type), value);
  }
  // The widths are minimums: a longer name pushes the parameters right instead of being cut.
  // Without parameters the padding would trail, so it is stripped next.
  std::string line = fmt::format("{:>5} {:>7}  {:<11} {:<14} {:<24} {}", r.seq, r.session, r.backend, r.kind, r.name, params);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

std::string FormatEventTable(const std::vector<EventRecord>& records) {
  std::string out = fmt::format("{:>5} {:>7}  {:<11} {:<14} {:<24} {}\n", "seq", "session", "backend", "kind", "name",
                                "parameters");
  for (const EventRecord& r : records) {
    out += FormatEventLine(r) + '\n';
    for (const std::string& w : r.warnings) out += fmt::format("{:>15}! {}\n", "", w);
  }
  return out;
}

std::string FormatEventJsonLines(const std::vector<EventRecord>& records) {
  std::string out;
  for (const EventRecord& r : records) {
    nlohmann::json params = nlohmann::json::array();
    for (const RecordedValue& p : r.params) params.push_back({{"name", p.name}, {"type", ToString(p.type)}, {"value", p.value}});
    // ordered_json keeps the keys as inserted, where plain json would sort them and put backend
    // first.
    nlohmann::ordered_json line;
    line["seq"] = r.seq;
    line["session"] = r.session;
    line["backend"] = r.backend;
    line["kind"] = r.kind;
    line["name"] = r.name;
    line["params"] = params;
    line["warnings"] = r.warnings;
    out += line.dump() + "\n";
  }
  return out;
}

std::vector<EventRecord> SessionRecords(const std::vector<EventRecord>& records, std::optional<int> session) {
  // No session means no filter, while a session without records gives an empty list.
  if (!session) return records;
  std::vector<EventRecord> out;
  for (const EventRecord& r : records)
    if (r.session == *session) out.push_back(r);
  return out;
}

}  // namespace sdk::analytics
