/*
 * Builds the safe's prize tables and cell weights from settings and answers lookups on them. A
 * prize file goes from Load through FromJson, which reads each entry with ReadAward, drops or
 * replaces the ones it cannot use, and logs the collected problems at the end. Find answers a miss
 * with nullopt, while the two getters throw. The weights take a separate path: From fits the given
 * lists to the default lengths, and GetIndex turns a number from 0 to 1 into an index.
 */
#include "economy/safe/SafeSettings.h"

#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "economy/WalletKey.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "screen/SettingsFile.h"
#include "utilities/logging/DevLog.h"

namespace BW::Economy {
namespace {

// Key and amount sit in a nested "Award" object, while the pictures and the fallback flag are read
// beside it and may be absent. The wallet key is not checked here; callers test it for being
// empty, since each has its own answer to that.
AwardData ReadAward(engine::JsonReader& reader) {
  AwardData award;
  engine::JsonReader value = reader.Object("Award");
  award.Award = {value.String("WalletKey"), value.Int("Amount")};
  award.Icon = reader.StringOr("Icon", "");
  award.SubAwardIcon = reader.StringOr("SubAwardIcon", "");
  award.Cover = reader.StringOr("Cover", "");
  award.FlySprites = reader.StringArrayOr("FlySprites");
  award.FlySubSprites = reader.StringArrayOr("FlySubSprites");
  award.AllowAsFallback = reader.BoolOr("AllowAsFallback", false);
  return award;
}

AwardData Coins(std::int32_t amount, bool fallback = false) {
  AwardData award;
  award.Award = {std::string(WalletKey::Coins), amount};
  award.Icon = "coins";
  award.AllowAsFallback = fallback;
  return award;
}

bool Forbidden(const AwardData& award) { return award.Award.WalletKey == WalletKey::X3Hint; }

}  // namespace

std::optional<AwardData> SafeAwardsSettings::Find(const PaymentValue& award) const {
  for (const AwardData& entry : FirstPlaceSkinAwards)
    if (entry.Award == award) return entry;
  if (FirstPlaceExtraAward.Award == award) return FirstPlaceExtraAward;
  for (const AwardData& entry : SecondPlaceAwards)
    if (entry.Award == award) return entry;
  if (ThirdPlaceAward.Award == award) return ThirdPlaceAward;
  return std::nullopt;
}

AwardData SafeAwardsSettings::GetInitialFirstPlaceSkinAward() const {
  for (const AwardData& entry : FirstPlaceSkinAwards)
    if (entry.Award.WalletKey == InitialFirstPlaceSkin) return entry;
  throw std::logic_error("SafeAwardsSettings: no first-place skin " + InitialFirstPlaceSkin);
}

AwardData SafeAwardsSettings::GetFallbackAward(int placeIndex) const {
  switch (placeIndex) {
    case 0: throw std::logic_error("First place fallback is not allowed");
    case 2: throw std::logic_error("Third place fallback is not allowed");
    case 1:
      for (const AwardData& entry : SecondPlaceAwards)
        if (entry.AllowAsFallback) return entry;
      throw std::logic_error("SafeAwardsSettings: no second-place prize allows a fallback");
    default: throw std::out_of_range("SafeAwardsSettings: no place " + std::to_string(placeIndex));
  }
}

SafeAwardsSettings SafeAwardsSettings::FromJson(const nlohmann::json& json, const std::string& source) {
  engine::JsonReader reader(json, source);
  SafeAwardsSettings settings;
  for (engine::JsonReader& entry : reader.ObjectsOr("FirstPlaceSkinAwards")) {
    AwardData award = ReadAward(entry);
    if (award.Award.WalletKey.empty() || Forbidden(award)) {
      entry.Fail("Award.WalletKey", "must name a skin; entry left out");
      continue;
    }
    settings.FirstPlaceSkinAwards.push_back(std::move(award));
  }
  // The coins go in before the field is read, so a missing object and a rejected one both leave
  // 500 coins.
  settings.FirstPlaceExtraAward = Coins(500);
  if (auto extra = reader.ObjectOr("FirstPlaceExtraAward")) {
    AwardData award = ReadAward(*extra);
    if (Forbidden(award) || award.Award.WalletKey.empty()) reader.Fail("FirstPlaceExtraAward", "cannot be a first-place prize; 500 coins stand in");
    else settings.FirstPlaceExtraAward = award;
  }
  settings.InitialFirstPlaceSkin = reader.StringOr("InitialFirstPlaceSkin", "");
  bool initialFound = false;
  for (const AwardData& entry : settings.FirstPlaceSkinAwards) initialFound |= entry.Award.WalletKey == settings.InitialFirstPlaceSkin;
  // An empty skin list is left alone, since front() needs an element; the name then stays as it
  // was read.
  if (!initialFound && !settings.FirstPlaceSkinAwards.empty()) {
    reader.Fail("InitialFirstPlaceSkin", "names no first-place skin; the first one stands in");
    settings.InitialFirstPlaceSkin = settings.FirstPlaceSkinAwards.front().Award.WalletKey;
  }
  for (engine::JsonReader& entry : reader.ObjectsOr("SecondPlaceAwards")) {
    AwardData award = ReadAward(entry);
    if (!award.Award.WalletKey.empty()) settings.SecondPlaceAwards.push_back(std::move(award));
  }
  // any_of is false for an empty list, so this one test covers both no prizes at all and prizes
  // without the flag. The added coins go to the end, behind the configured prizes.
  const bool anyFallback = std::any_of(settings.SecondPlaceAwards.begin(), settings.SecondPlaceAwards.end(),
                                       [](const AwardData& a) { return a.AllowAsFallback; });
  if (!anyFallback) {
    reader.Fail("SecondPlaceAwards", "holds no prize allowed as a fallback; 100 coins are added as one");
    settings.SecondPlaceAwards.push_back(Coins(100, true));
  }
  settings.ThirdPlaceAward = Coins(50);
  if (auto third = reader.ObjectOr("ThirdPlaceAward")) {
    AwardData award = ReadAward(*third);
    if (Forbidden(award) || award.Award.WalletKey.empty()) reader.Fail("ThirdPlaceAward", "cannot be a third-place prize; 50 coins stand in");
    else settings.ThirdPlaceAward = award;
  }
  reader.LogErrors();
  return settings;
}

SafeAwardsSettings SafeAwardsSettings::Load(const std::filesystem::path& file) {
  nlohmann::json json;
  // A file that cannot be read is treated as an empty object, which leaves no first-place skins
  // and 500, 100 and 50 coins for the three places.
  if (!Screen::ReadSettingsFile(file, json, "the safe offers coins only")) return FromJson(nlohmann::json::object(), file.string());
  return FromJson(json, file.string());
}

SafeOpenWeightsSettings SafeOpenWeightsSettings::From(std::vector<float> first3, std::vector<float> random,
                                                      std::vector<float> last) {
  SafeOpenWeightsSettings settings;
  // The list passed in still holds its default, whose length is the one required. A longer list
  // loses its tail and a shorter one gets zeros: {1, 1} for First3 becomes {1, 1, 0}.
  auto take = [](const char* name, std::vector<float>& list, std::vector<float> given) {
    if (given.empty()) return;
    const std::size_t expected = list.size();
    if (given.size() != expected) {
      Utilities::DevLog::Warn(Utilities::AppLogCategory::Safe,
                              fmt::format("Invalid {0} array size: {1}. Expected: {2}", name, given.size(), expected));
      given.resize(expected, 0.0f);
    }
    list = std::move(given);
  };
  take("First3", settings.First3, std::move(first3));
  take("Random", settings.Random, std::move(random));
  take("Last", settings.Last, std::move(last));
  return settings;
}

// The weights need not add up to 1, because value is scaled by their sum. With {0.2, 0.3, 0.5} and
// 0.4, s goes from 0.4 to 0.2 to -0.1, which gives index 1.
int SafeOpenWeightsSettings::GetIndex(const std::vector<float>& weights, float value) {
  float sum = 0.0f;
  for (float weight : weights) sum += weight;
  float s = sum * value;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    s -= weights[i];
    if (s <= 0.0f) return static_cast<int>(i);
  }
  // Rounding can leave s slightly above 0 after the last weight, so the last index is returned; an
  // empty list gives 0, which is no valid index into it.
  return weights.empty() ? 0 : static_cast<int>(weights.size()) - 1;
}

}  // namespace BW::Economy
