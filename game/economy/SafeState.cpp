/*
 * Keeps the safe's progress as one JSON record and rebuilds it from that record together with the
 * wallets' hit counters. Load checks the stored text piece by piece and hands the first damage it
 * finds to Reset, which clears the hits, cells and prizes and saves at once. All three operations
 * need the save service, wallets and settings, and throw std::logic_error without them.
 */
#include "economy/SafeState.h"

#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/SaveKeys.h"
#include "economy/safe/SafeSettings.h"
#include "utilities/logging/DevLog.h"

namespace BW::Economy {

void SafeState::Load() {
  RequireStore();
  GeneratedOnce = save_->HasKey(Core::SaveKeys::SAFE_DATA);
  if (!GeneratedOnce) return;
  const std::string text = save_->LoadString(Core::SaveKeys::SAFE_DATA, "");
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  // With exceptions off, malformed text parses to a discarded value, which is no object, so this
  // test covers it too. The skins and visit flag must be read before any later check fails,
  // because Reset writes both back.
  if (!json.is_object()) return Reset("it does not parse");
  // The shown skins and the visit flag survive any other damage.
  if (auto it = json.find("ShownSkins"); it != json.end() && it->is_array()) {
    ShownSkins.clear();
    for (const auto& key : *it)
      if (key.is_string()) ShownSkins.push_back(key.get<std::string>());
  }
  if (auto it = json.find("IsDirty"); it != json.end() && it->is_boolean()) IsDirty = it->get<bool>();
  const auto cells = json.find("OpenedCells");
  if (cells == json.end() || !cells->is_array()) return Reset("OpenedCells is not a list");
  std::vector<std::int32_t> opened;
  std::set<std::int32_t> seen;
  for (const auto& cell : *cells) {
    // 0 and 11 pass; 12, -1 and 3.0 do not, since a JSON float is no integer.
    if (!cell.is_number_integer() || cell.get<std::int64_t>() < 0 || cell.get<std::int64_t>() >= ALL_CELLS_COUNT)
      return Reset("OpenedCells holds " + cell.dump() + ", not a cell index 0-11");
    const auto index = cell.get<std::int32_t>();
    if (!seen.insert(index).second) return Reset("OpenedCells repeats the cell " + std::to_string(index));
    opened.push_back(index);
  }
  const auto awards = json.find("Awards");
  if (awards == json.end() || awards->is_null()) {
    OpenedCells = std::move(opened);
    AwardValues.reset();
    return;
  }
  const std::vector<std::shared_ptr<IWallet>> counters = wallets_->SafeAwards();
  if (!awards->is_array() || awards->size() != 3 || counters.size() != 3)
    return Reset("Awards is not a list of three prizes");
  std::array<SafeAwardValue, 3> places;
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& award = (*awards)[i];
    PaymentValue value;
    // Presence is tested first because operator[] on a const object must not be given a missing
    // key.
    if (!award.is_object() || !award.contains("WalletKey") || !award["WalletKey"].is_string() ||
        !award.contains("Amount") || !award["Amount"].is_number_integer())
      return Reset("Awards[" + std::to_string(i) + "] is not a prize");
    value = {award["WalletKey"].get<std::string>(), award["Amount"].get<std::int32_t>()};
    // The record holds only key and amount; pictures and the fallback flag come from the current
    // settings.
    const std::optional<AwardData> data = settings_->Find(value);
    if (!data) return Reset("Awards[" + std::to_string(i) + "] " + value.ToString() + " is no longer a prize");
    places[i] = SafeAwardValue::From(counters[i], *data);
  }
  OpenedCells = std::move(opened);
  AwardValues = places;
}

void SafeState::Save() const {
  RequireStore();
  // The ordered type keeps insertion order, where plain json would sort the keys.
  nlohmann::ordered_json json;
  json["OpenedCells"] = OpenedCells;
  if (AwardValues) {
    json["Awards"] = nlohmann::ordered_json::array();
    for (const SafeAwardValue& place : *AwardValues)
      json["Awards"].push_back({{"WalletKey", place.Award.WalletKey}, {"Amount", place.Award.Amount}});
  } else {
    json["Awards"] = nullptr;
  }
  json["IsDirty"] = IsDirty;
  json["ShownSkins"] = ShownSkins;
  save_->Save(Core::SaveKeys::SAFE_DATA, json.dump());
}

void SafeState::Reset(const std::string& why) {
  RequireStore();
  Utilities::DevLog::Error(Utilities::AppLogCategory::Safe, "Stored SAFE_DATA cannot be used (" + why +
                                                                "): the safe starts over, keeping the skins it has shown");
  // Clearing raises each counter's CountChanged while the old cells and prizes are still in place.
  for (const auto& counter : wallets_->SafeAwards()) counter->Clear();
  OpenedCells.clear();
  AwardValues.reset();
  Save();
}

void SafeState::RequireStore() const {
  if (!save_ || !wallets_ || !settings_) throw std::logic_error("SafeState: a state held in memory only is not stored");
}

}  // namespace BW::Economy
