#pragma once
// What the simulated mediation network does, per unit id: how often it fills, which codes its
// no-fills and errors carry, how long it takes, what the ads pay, how often a display fails, whether
// the viewer earns the reward, and loads it never answers. Fixed queues of outcomes come first (a
// test spells out exactly what happens); when a queue is empty the seeded rates decide.
//
// The script is JSON (assets/sdk/mediation.json for the game, inline text in tests):
// {
//   "seed": 1,
//   "init": {"result": "success" | "failure" | "never", "delay_ms": 0},
//   "is_tablet": false, "banner_height": 50, "banner_refresh_seconds": 30,
//   "default": UNIT,                      // what every unit does unless "units" says otherwise
//   "units": {"<unit id>": UNIT, ...}     // each starts from "default"
// }
// UNIT: {"fill_rate": 1, "error_rate": 0, "never_answers_rate": 0, "no_fill_code": 204,
//        "error_codes": [-5001], "latency_ms": [100, 100], "ecpm": [10, 10], "network": "SimNetwork",
//        "networks": ["SimNetwork"], "display_failure_rate": 0, "display_failure_code": -23,
//        "reward_rate": 1, "show_ms": 1000, "creative_id_ms": -1, "revenue_unknown_rate": 0,
//        "loads": [{"kind": "fill"|"fail"|"never", "revenue": 0.01, "code": 204, "latency_ms": 100,
//                   "network": "A", "responses": [{"network": "A", "latency_ms": 80}]}],
//        "shows": [{"kind": "close"|"display_fail"|"never_close", "rewarded": true, "code": -23,
//                   "after_ms": 1000, "creative_id_ms": -1, "revenue_unknown": false, "click": false}]}
// "error_rate" is the share of unfilled loads that fail with one of "error_codes" instead of the
// no-fill code; "ecpm" is in US dollars per thousand impressions.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/mediation/MediationTypes.h"

namespace sdk::mediation {

struct LoadOutcome {
  enum class Kind { Fill, Fail, Never };
  Kind kind = Kind::Fill;
  double revenue = 0.01;
  std::int32_t code = kErrorNoFill;
  double latencyMs = 100;
  std::string network;
  std::vector<NetworkResponse> responses;
};

struct ShowOutcome {
  enum class Kind { Close, DisplayFail, NeverClose };
  Kind kind = Kind::Close;
  bool rewarded = true;
  std::int32_t code = -23;
  double afterMs = 1000;
  double creativeIdMs = -1;
  bool revenueUnknown = false;
  bool click = false;
};

struct UnitScript {
  double fillRate = 1;
  double errorRate = 0;
  double neverAnswersRate = 0;
  std::int32_t noFillCode = kErrorNoFill;
  std::vector<std::int32_t> errorCodes{-5001};
  double latencyMinMs = 100;
  double latencyMaxMs = 100;
  double ecpmMin = 10;
  double ecpmMax = 10;
  std::string network = "SimNetwork";
  std::vector<std::string> networks{"SimNetwork"};
  double displayFailureRate = 0;
  std::int32_t displayFailureCode = -23;
  double rewardRate = 1;
  double showMs = 1000;
  double creativeIdMs = -1;
  double revenueUnknownRate = 0;
  std::deque<LoadOutcome> loads;
  std::deque<ShowOutcome> shows;
};

struct MediationScript {
  enum class InitResult { Success, Failure, Never };

  std::int32_t seed = 1;
  InitResult init = InitResult::Success;
  double initDelayMs = 0;
  bool isTablet = false;
  float bannerHeight = 50;
  double bannerRefreshSeconds = 30;
  UnitScript defaults;
  std::map<std::string, UnitScript> units;

  const UnitScript& ForUnit(const std::string& unitId) const;

  // Never throws: every malformed field is named in `errors` ("<source>: field 'units.x.fill_rate'
  // ...") and keeps its default, so a broken script still runs a network.
  static MediationScript FromText(std::string_view text, std::string_view source, std::vector<std::string>& errors);
  static MediationScript FromFile(const std::filesystem::path& path, std::vector<std::string>& errors);
};

}  // namespace sdk::mediation
