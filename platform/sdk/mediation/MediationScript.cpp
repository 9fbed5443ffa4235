/*
 * Turns a JSON script into the behaviour of a simulated ad network: the result of its start,
 * banner settings, and the odds, latencies and scripted outcomes of ad units. Order matters
 * throughout. The default unit is read before the named ones, which begin as copies of it, and a
 * unit's general fields are read before its loads and shows, which fall back on them. The reader's
 * errors are appended to the caller's list at the end, so a faulty member does not stop the rest
 * from being read.
 */
#include "sdk/mediation/MediationScript.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/json/Json.h"
#include "sdk/delivery/JsonRecordText.h"

namespace sdk::mediation {

namespace {

double Rate(engine::JsonReader& reader, std::string_view field, double fallback) {
  const double value = reader.DoubleOr(field, fallback);
  // The negated test also catches NaN, for which both comparisons are false. A rate of 1.2 is
  // reported and the fallback kept, while 0 and 1 themselves pass.
  if (!(value >= 0 && value <= 1)) {
    reader.Fail(field, "must be a share between 0 and 1; the default stands");
    return fallback;
  }
  return value;
}

// Sets both bounds from one member: 250 gives 250 to 250, and [100, 300] gives 100 to 300. The
// bounds are written only after the value has passed, so -5 or [300, 100] is reported and leaves
// both as they were.
void Range(engine::JsonReader& reader, std::string_view field, double& min, double& max) {
  if (!reader.Has(field)) return;
  const nlohmann::json* raw = reader.Raw(field);
  if (raw->is_number()) {
    const double value = raw->get<double>();
    if (value >= 0 && std::isfinite(value)) {
      min = max = value;
      return;
    }
  } else {
    const std::vector<float> pair = reader.FloatArray(field);
    // Checking the upper bound for finiteness is enough, since the lower one already lies between
    // 0 and it.
    if (pair.size() == 2 && pair[0] >= 0 && pair[0] <= pair[1] && std::isfinite(pair[1])) {
      min = pair[0];
      max = pair[1];
      return;
    }
  }
  reader.Fail(field, "must be a number or [min, max] with 0 <= min <= max; the default stands");
}

std::vector<NetworkResponse> Responses(engine::JsonReader& reader) {
  std::vector<NetworkResponse> responses;
  for (auto& item : reader.ObjectsOr("responses")) {
    responses.push_back({item.String("network"), item.Int64Or("latency_ms", 0)});
  }
  return responses;
}

// Takes the starting unit by value and overwrites only what the script gives, so passing
// script.defaults for a named unit leaves the defaults themselves unchanged.
UnitScript ReadUnit(engine::JsonReader& reader, UnitScript unit) {
  unit.fillRate = Rate(reader, "fill_rate", unit.fillRate);
  unit.errorRate = Rate(reader, "error_rate", unit.errorRate);
  unit.neverAnswersRate = Rate(reader, "never_answers_rate", unit.neverAnswersRate);
  unit.displayFailureRate = Rate(reader, "display_failure_rate", unit.displayFailureRate);
  unit.rewardRate = Rate(reader, "reward_rate", unit.rewardRate);
  unit.revenueUnknownRate = Rate(reader, "revenue_unknown_rate", unit.revenueUnknownRate);
  unit.noFillCode = reader.IntOr("no_fill_code", unit.noFillCode);
  if (reader.Has("error_codes")) {
    auto codes = reader.IntArray("error_codes");
    // An empty list is ignored and the codes already in place stay.
    if (!codes.empty()) unit.errorCodes = std::move(codes);
  }
  Range(reader, "latency_ms", unit.latencyMinMs, unit.latencyMaxMs);
  Range(reader, "ecpm", unit.ecpmMin, unit.ecpmMax);
  unit.network = reader.StringOr("network", unit.network);
  if (reader.Has("networks")) {
    auto names = reader.StringArray("networks");
    if (!names.empty()) unit.networks = std::move(names);
  } else if (reader.Has("network")) {
    // A lone `network` also narrows the list to that name; otherwise the inherited `networks`
    // would remain beside it. When both members are given, the list comes from `networks`.
    unit.networks = {unit.network};
  }
  unit.displayFailureCode = reader.IntOr("display_failure_code", unit.displayFailureCode);
  unit.showMs = reader.DoubleOr("show_ms", unit.showMs);
  unit.creativeIdMs = reader.DoubleOr("creative_id_ms", unit.creativeIdMs);
  // A unit's own loads replace the inherited ones instead of following them, so an empty array
  // removes the loads taken from the defaults.
  if (reader.Has("loads")) unit.loads.clear();
  for (auto& item : reader.ObjectsOr("loads")) {
    LoadOutcome outcome;
    const std::string kind = item.String("kind", "fill");
    if (kind == "fill") {
      outcome.kind = LoadOutcome::Kind::Fill;
    } else if (kind == "fail") {
      outcome.kind = LoadOutcome::Kind::Fail;
    } else if (kind == "never") {
      outcome.kind = LoadOutcome::Kind::Never;
    } else {
      item.Fail("kind", "must be \"fill\", \"fail\" or \"never\"; the load fills");
    }
    // eCPM is the price of a thousand impressions, so the middle of the range divided by 1000 is
    // the revenue of one: bounds of 4 and 12 give 16 / 2000 = 0.008.
    outcome.revenue = item.DoubleOr("revenue", (unit.ecpmMin + unit.ecpmMax) / 2000.0);
    outcome.code = item.IntOr("code", unit.noFillCode);
    // A scripted load without its own latency takes the lower bound of the unit's range, for
    // example 100 for [100, 300].
    outcome.latencyMs = item.DoubleOr("latency_ms", unit.latencyMinMs);
    outcome.network = item.StringOr("network", unit.network);
    outcome.responses = Responses(item);
    unit.loads.push_back(std::move(outcome));
  }
  // Same rule as for loads: the unit's own list replaces the inherited one.
  if (reader.Has("shows")) unit.shows.clear();
  for (auto& item : reader.ObjectsOr("shows")) {
    ShowOutcome outcome;
    const std::string kind = item.String("kind", "close");
    if (kind == "close") {
      outcome.kind = ShowOutcome::Kind::Close;
    } else if (kind == "display_fail") {
      outcome.kind = ShowOutcome::Kind::DisplayFail;
    } else if (kind == "never_close") {
      outcome.kind = ShowOutcome::Kind::NeverClose;
    } else {
      item.Fail("kind", "must be \"close\", \"display_fail\" or \"never_close\"; the ad closes");
    }
    // A scripted show is rewarded unless it says otherwise; the unit's reward_rate plays no part
    // in this value.
    outcome.rewarded = item.BoolOr("rewarded", true);
    outcome.code = item.IntOr("code", unit.displayFailureCode);
    outcome.afterMs = item.DoubleOr("after_ms", unit.showMs);
    outcome.creativeIdMs = item.DoubleOr("creative_id_ms", unit.creativeIdMs);
    outcome.revenueUnknown = item.BoolOr("revenue_unknown", false);
    outcome.click = item.BoolOr("click", false);
    unit.shows.push_back(outcome);
  }
  return unit;
}

MediationScript Read(const nlohmann::json& json, std::string_view source, std::vector<std::string>& errors) {
  MediationScript script;
  engine::JsonReader reader(json, std::string(source));
  script.seed = reader.IntOr("seed", script.seed);
  if (auto init = reader.ObjectOr("init")) {
    const std::string result = init->StringOr("result", "success");
    if (result == "failure") {
      script.init = MediationScript::InitResult::Failure;
    } else if (result == "never") {
      script.init = MediationScript::InitResult::Never;
    } else if (result != "success") {
      init->Fail("result", "must be \"success\", \"failure\" or \"never\"; the start succeeds");
    }
    script.initDelayMs = init->DoubleOr("delay_ms", 0);
  }
  script.isTablet = reader.BoolOr("is_tablet", false);
  script.bannerHeight = reader.FloatOr("banner_height", script.bannerHeight);
  script.bannerRefreshSeconds = reader.DoubleOr("banner_refresh_seconds", script.bannerRefreshSeconds);
  // Must come before the units are read. With a default fill_rate of 0.5, a unit that gives only
  // latency_ms then has 0.5 as well.
  if (auto defaults = reader.ObjectOr("default")) script.defaults = ReadUnit(*defaults, script.defaults);
  // The raw value is needed to walk the keys, because unit ids are data and not fixed field names.
  // When the member is absent the pointer is null and both branches are skipped without an error.
  if (const nlohmann::json* units = reader.Raw("units"); units && units->is_object()) {
    auto unitsReader = reader.Object("units");
    for (const auto& [id, value] : units->items()) {
      // An id whose value yields no object gets no entry, so ForUnit answers it with the defaults.
      if (auto unit = unitsReader.ObjectOr(id)) script.units[id] = ReadUnit(*unit, script.defaults);
    }
  } else if (units) {
    reader.Fail("units", "must be an object of unit scripts by unit id");
  }
  for (const auto& error : reader.Errors()) errors.push_back(error);
  return script;
}

}  // namespace

// An id without a script of its own is no error and gets the defaults. The reference points into
// this script, so it must not be used after the script is gone.
const UnitScript& MediationScript::ForUnit(const std::string& unitId) const {
  auto it = units.find(unitId);
  return it == units.end() ? defaults : it->second;
}

MediationScript MediationScript::FromText(std::string_view text, std::string_view source,
                                          std::vector<std::string>& errors) {
  return ReadJsonRecordText<MediationScript>(text, source, errors, "the network fills every load", Read);
}

MediationScript MediationScript::FromFile(const std::filesystem::path& path, std::vector<std::string>& errors) {
  // The path doubles as the source name, so errors about single members can say which file they
  // came from.
  return ReadJsonRecordFile<MediationScript>(path, path.string(), errors, "the network fills every load", Read);
}

}  // namespace sdk::mediation
