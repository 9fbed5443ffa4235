#pragma once
// The safe's prizes (assets/settings/safe_awards.json) and the weights of its cell draw (the game
// settings' SafeOpenWeights).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "economy/SafeState.h"

namespace BW::Economy {

struct SafeAwardsSettings {
  std::vector<AwardData> FirstPlaceSkinAwards;
  AwardData FirstPlaceExtraAward;
  std::string InitialFirstPlaceSkin;
  std::vector<AwardData> SecondPlaceAwards;
  AwardData ThirdPlaceAward;

  // The first entry paying exactly this award: first-place skins, the extra award, second places,
  // the third place.
  std::optional<AwardData> Find(const PaymentValue& award) const;
  // The first-place skin entry of InitialFirstPlaceSkin (the loader makes sure there is one).
  AwardData GetInitialFirstPlaceSkinAward() const;
  // Place 1: the first second-place prize allowed as a fallback. Places 0 and 2 have none: a
  // std::logic_error "First place fallback is not allowed" / "Third place fallback is not allowed".
  AwardData GetFallbackAward(int placeIndex) const;

  // Problems are logged naming the source and the field, and the game's own prizes stand in for a
  // list or entry that cannot be used, so a safe can always be generated: "x3_hint" in first or
  // third place, an empty second-place list, a second-place list without a fallback, or an initial
  // skin that no first-place entry pays.
  static SafeAwardsSettings FromJson(const nlohmann::json& json, const std::string& source);
  static SafeAwardsSettings Load(const std::filesystem::path& file);
};

struct SafeOpenWeightsSettings {
  std::vector<float> First3{0.2f, 0.3f, 0.5f};
  std::vector<float> Random{0.3f, 0.4f, 0.3f};
  std::vector<float> Last{0.45f, 0.55f};

  // Lists of the wrong size are resized (new weights 0) with the warning
  // "Invalid {0} array size: {1}. Expected: {2}"; an empty list keeps its default.
  static SafeOpenWeightsSettings From(std::vector<float> first3, std::vector<float> random, std::vector<float> last);

  // s = sum × value; the first index at which s minus the weights so far is ≤ 0, else the last.
  // All in 32-bit floats, as the weights are.
  static int GetIndex(const std::vector<float>& weights, float value);
};

}  // namespace BW::Economy
