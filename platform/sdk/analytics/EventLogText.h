#pragma once
// The event log as people and scripts read it: a table with one line per record (warnings on the
// lines below it), or JSON Lines with one object per record.

#include <optional>
#include <string>
#include <vector>

#include "sdk/analytics/EventLog.h"

namespace sdk::analytics {

// "seq session backend kind name  param:type=value ..."; texts are quoted, so an empty one shows.
std::string FormatEventTable(const std::vector<EventRecord>& records);
// One record's line of the table, without its warnings.
std::string FormatEventLine(const EventRecord& record);
// {"seq":..,"session":..,"backend":..,"kind":..,"name":..,"params":[{"name","type","value"}],"warnings":[..]}
std::string FormatEventJsonLines(const std::vector<EventRecord>& records);
// The records of one session, or all of them.
std::vector<EventRecord> SessionRecords(const std::vector<EventRecord>& records, std::optional<int> session);

}  // namespace sdk::analytics
