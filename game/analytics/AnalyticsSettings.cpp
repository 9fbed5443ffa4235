/*
 * Builds the analytics configuration in two layers: BuiltIn fills in a complete set of values, and
 * Load then replaces the members it can read from a JSON file. Events are matched to their fields
 * through a table of names and member pointers. A value of the wrong kind is logged, added to the
 * caller's list if there is one, and leaves the built-in value in place, so Load returns a usable
 * configuration even when the file cannot be read.
 */
#include "analytics/AnalyticsSettings.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/json/Json.h"
#include "utilities/logging/DevLog.h"

namespace BW::Analytics {

namespace {

using A = AffectedAnalytics;

// Pairs a JSON member name with the AnalyticsData field it fills, so that one loop in Load can
// handle all the events.
struct EventSlot {
  const char* member;
  AnalyticEvent AnalyticsData::*event;
};

// An event that is not in this table cannot be changed from the file, so a new field needs a row
// here as well as a value in BuiltIn.
constexpr EventSlot kSlots[] = {
    {"eventMonetizationAdNotShown", &AnalyticsData::eventMonetizationAdNotShown},
    {"eventMonetizationAdRevenue", &AnalyticsData::eventMonetizationAdRevenue},
    {"eventMonetizationAdClick", &AnalyticsData::eventMonetizationAdClick},
    {"eventLevelStarted", &AnalyticsData::eventLevelStarted},
    {"eventLevelStats", &AnalyticsData::eventLevelStats},
    {"eventLevelExited", &AnalyticsData::eventLevelExited},
    {"eventLevelFinished", &AnalyticsData::eventLevelFinished},
    {"eventButtonTap", &AnalyticsData::eventButtonTap},
    {"eventSessionStart", &AnalyticsData::eventSessionStart},
    {"eventHintUse", &AnalyticsData::eventHintUse},
    {"eventFirstInterstitialSave", &AnalyticsData::eventFirstInterstitialSave},
};

// Reads {target, name, token}; false (and *why) when a member is missing or of the wrong kind.
bool ReadEvent(const nlohmann::json& json, AffectedAnalytics& target, std::string& name, std::string& token,
               std::string& why) {
  // The outputs may be partly written when a read throws, so the caller may use them only after
  // true.
  try {
    std::int32_t flags = 0;
    engine::ReadMember(json, "target", flags);
    engine::ReadMember(json, "name", name);
    // The token is optional: without it the string stays empty and the event is still accepted.
    if (json.contains("token")) engine::ReadMember(json, "token", token);
    // target is stored as a number of combined flags; the cast does not check for unknown bits.
    target = static_cast<AffectedAnalytics>(flags);
    return true;
  } catch (const std::exception& error) {
    why = error.what();
    return false;
  }
}

}  // namespace

// These values must match the shipped analytics.json; AnalyticsSettingsTest compares several of
// them.
AnalyticsSettings AnalyticsSettings::BuiltIn() {
  AnalyticsSettings s;
  AnalyticsData& d = s.data;
  const A both = A::Firebase | A::Adjust;
  d.eventMonetizationAdNotShown = AnalyticEvent(both, "ad_not_shown", "nsh4k1");
  d.eventMonetizationAdRevenue = AnalyticEvent(both, "ad_revenue");
  d.eventMonetizationAdClick = AnalyticEvent(A::Firebase, "ad_tap");
  d.eventLevelStarted = AnalyticEvent(both, "level_start", "ls9q2w");
  d.eventLevelStats = AnalyticEvent(A::Firebase, "level_stats");
  d.eventLevelExited = AnalyticEvent(A::Firebase, "level_exit");
  d.eventLevelFinished = AnalyticEvent(both, "level_finish", "fn3e8r");
  d.eventButtonTap = AnalyticEvent(A::Firebase, "button_tap");
  d.eventSessionStart = AnalyticEvent(both, "game_session_start", "ss5t6y");
  d.eventHintUse = AnalyticEvent(A::Firebase, "hint_use");
  d.eventFirstInterstitialSave = AnalyticEvent(A::Firebase, "first_inter_save");
  // Each row is a target, a completed level count and a token. The row with 10 is behind the
  // complete_level_10 event.
  d.levelReachedData = {{both, 5, "c5v1b2"}, {both, 10, "cAn3m4"}, {both, 20, "cBq5w6"},
                        {both, 50, "cCe7r8"}, {both, 100, "cDt9y0"}};
  d.bannerMonetizationTrackers = A::Adjust;
  s.adjust.adjustAppToken = "sp7app2token9x";
  return s;
}

// problems may be null, in which case the lines only go to the log.
AnalyticsSettings AnalyticsSettings::Load(const std::filesystem::path& file, std::vector<std::string>* problems) {
  AnalyticsSettings s = BuiltIn();
  const std::string fileName = file.filename().string();
  // Starts each line with the file name alone, without its directory, so the text does not depend
  // on where the file lies.
  const auto complain = [&](const std::string& what) {
    const std::string line = fileName + ": " + what;
    Utilities::DevLog::Error(Utilities::LogCategory::Analytics, line);
    if (problems) problems->push_back(line);
  };
  nlohmann::json json;
  std::string error;
  // Unreadable text ends the load here with one problem line, since no single member can be picked
  // out of it.
  if (!engine::TryReadJsonFile(file, json, error)) {
    complain(error + "; the built-in analytics events are used");
    return s;
  }
  if (!json.is_object()) {
    complain("not an object; the built-in analytics events are used");
    return s;
  }
  if (const auto token = json.find("adjustAppToken"); token != json.end()) {
    // A token of the wrong kind is reported but does not stop the members after it from being
    // read.
    if (token->is_string()) s.adjust.adjustAppToken = token->get<std::string>();
    else complain("adjustAppToken must be a text");
  }
  // The end check must come first, because an end iterator may not be dereferenced.
  if (const auto events = json.find("events"); events != json.end() && events->is_object()) {
    for (const EventSlot& slot : kSlots) {
      const auto it = events->find(slot.member);
      // An event absent from the file keeps its built-in value without a problem line; only one
      // that is present but unreadable is reported.
      if (it == events->end()) continue;
      AffectedAnalytics target{};
      // Declared inside the loop so that a token from one event cannot carry over to the next.
      std::string name, token, why;
      if (ReadEvent(*it, target, name, token, why)) {
        // Replaces the whole event, so an entry without a token also drops the built-in token.
        s.data.*slot.event = AnalyticEvent(target, name, token);
      } else {
        complain(std::string("events.") + slot.member + ": " + why);
      }
    }
  } else if (events != json.end()) {
    complain("events must be an object");
  }
  if (const auto reached = json.find("levelReached"); reached != json.end()) {
    if (!reached->is_array()) {
      complain("levelReached must be a list");
    } else {
      // Entries are collected apart from the settings so that the list is taken over whole or not
      // at all. If entry 0 is good and entry 1 lacks levelIndex, levelReached[1] is reported and
      // the five built-in rows remain.
      std::vector<LevelReachedData> table;
      bool ok = true;
      for (std::size_t i = 0; i < reached->size(); ++i) {
        const nlohmann::json& entry = (*reached)[i];
        try {
          LevelReachedData d;
          std::int32_t flags = 0;
          engine::ReadMember(entry, "target", flags);
          engine::ReadMember(entry, "levelIndex", d.levelIndex);
          if (entry.contains("token")) engine::ReadMember(entry, "token", d.adjustToken);
          d.affectedAnalytics = static_cast<AffectedAnalytics>(flags);
          table.push_back(std::move(d));
        } catch (const std::exception& e) {
          complain("levelReached[" + std::to_string(i) + "]: " + e.what());
          // The loop goes on after a bad entry so that one load reports all of them.
          ok = false;
        }
      }
      // An empty list in the file is valid and removes all the milestones.
      if (ok) s.data.levelReachedData = std::move(table);
    }
  }
  if (const auto banner = json.find("bannerMonetizationTrackers"); banner != json.end()) {
    std::int32_t flags = 0;
    try {
      // Throws on a value such as 1.5 before the assignment below, so the built-in flags stay.
      engine::ReadChecked(*banner, flags);
      s.data.bannerMonetizationTrackers = static_cast<AffectedAnalytics>(flags);
    } catch (const std::exception& e) {
      complain(std::string("bannerMonetizationTrackers: ") + e.what());
    }
  }
  return s;
}

}  // namespace BW::Analytics
