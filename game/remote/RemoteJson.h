#pragma once
// How the JSON-typed remote values are read into their records. Each Read is false, with a reason,
// when the value does not fit, so the reader can fall back to the defaults file's value.

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "ads/AdsConfigEx.h"
#include "gameplay/LevelsConfigId.h"

namespace BW::Remote {

template <class T>
struct RemoteJson;

// A number of the list (0 to 10) or its name ("Default").
template <>
struct RemoteJson<Gameplay::LevelsConfigId> {
  static bool Read(const nlohmann::json& json, Gameplay::LevelsConfigId& id, std::string& error);
};

template <>
struct RemoteJson<Ads::AdsConfigEx> {
  static bool Read(const nlohmann::json& json, Ads::AdsConfigEx& config, std::string& error) {
    return Ads::AdsConfigEx::Read(json, config, error);
  }
};

}  // namespace BW::Remote
