/*
 * Turns the offers JSON into numbered price tables and answers which offer pays out a given skin.
 * Load reads the file and hands its content, or an empty object when reading fails, to FromJson,
 * which reports bad entries and builds the tables; Get then picks one by index. Position in the
 * list is what identifies a table, so entries that are not objects keep their place as null.
 */
#include "economy/shop/OffersVariants.h"

#include <set>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "economy/WalletKey.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "screen/SettingsFile.h"

namespace BW::Economy {

std::optional<Offer> OffersSettings::FindByPayout(std::string_view walletKey) const {
  for (const Offer& offer : offers_)
    if (offer.Payout.WalletKey == walletKey) return offer;
  return std::nullopt;
}

Offer OffersSettings::GetByPayout(std::string_view walletKey) const {
  if (auto offer = FindByPayout(walletKey)) return *offer;
  throw std::logic_error("OffersSettings " + name_ + ": no offer pays out into " + std::string(walletKey));
}

std::shared_ptr<OffersSettings> OffersVariants::Get(int index) const {
  if (index >= 0 && static_cast<std::size_t>(index) < variants_.size() && variants_[static_cast<std::size_t>(index)])
    return variants_[static_cast<std::size_t>(index)];
  // The name is worked out and logged before the throw below, so the error appears even when there
  // is no first table to fall back on.
  const std::string fallback = variants_.empty() || !variants_.front() ? "" : variants_.front()->Name();
  engine::LogError(fmt::format("Shop offers variant with index {0} not found. Use {1} instead", index, fallback));
  if (variants_.empty() || !variants_.front()) throw std::logic_error("OffersVariants holds no first table");
  return variants_.front();
}

namespace {

PaymentValue ReadValue(engine::JsonReader& offer, std::string_view field) {
  engine::JsonReader value = offer.Object(field);
  return {value.String("WalletKey"), value.Int("Amount")};
}

}  // namespace

OffersVariants OffersVariants::FromJson(const nlohmann::json& json, const std::string& source) {
  engine::JsonReader reader(json, source);
  std::vector<std::shared_ptr<OffersSettings>> variants;
  const nlohmann::json* list = reader.Raw("variants");
  const std::vector<engine::JsonReader> entries = reader.ObjectsOr("variants");
  std::size_t next = 0;
  // Here i counts list entries and next counts only the objects among them: in [table, null,
  // table] the last has i = 2 but takes entries[1].
  for (std::size_t i = 0; list && list->is_array() && i < list->size(); ++i) {
    if (!(*list)[i].is_object() || next >= entries.size()) {
      variants.push_back(nullptr);
      continue;
    }
    engine::JsonReader entry = entries[next++];
    std::vector<Offer> offers;
    std::set<std::string> payouts;
    std::set<std::string> adPrices;
    for (engine::JsonReader& item : entry.Objects("offers")) {
      Offer offer{ReadValue(item, "Price"), ReadValue(item, "Payout")};
      if (offer.Price.WalletKey.empty() || offer.Payout.WalletKey.empty()) continue;
      // This test precedes the payout one, so an offer dropped here does not claim its skin and a
      // later offer for that skin can still count.
      if (offer.Price.WalletKey.starts_with("ad_") && !adPrices.insert(offer.Price.WalletKey).second) {
        item.Fail("Price.WalletKey", "counts ads for a second skin ('" + offer.Price.WalletKey + "'); offer left out");
        continue;
      }
      // A repeated payout is reported but still stored; FindByPayout stops at the first match, so
      // of 900 and then 500 coins the 900 applies.
      if (!payouts.insert(offer.Payout.WalletKey).second)
        item.Fail("Payout.WalletKey", "pays out into '" + offer.Payout.WalletKey + "' again; the first offer counts");
      offers.push_back(offer);
    }
    variants.push_back(std::make_shared<OffersSettings>(entry.StringOr("Name", "variant " + std::to_string(i)),
                                                        std::move(offers), entry.BoolOr("HiddenPreviews", false)));
  }
  if (variants.empty() || !variants.front()) {
    reader.Fail("variants", "has no first table; every skin is free");
    // An empty list needs a slot before front() may be assigned.
    if (variants.empty()) variants.push_back(nullptr);
    variants.front() = std::make_shared<OffersSettings>("empty", std::vector<Offer>{}, false);
  }
  reader.LogErrors();
  return OffersVariants(std::move(variants));
}

OffersVariants OffersVariants::Load(const std::filesystem::path& file) {
  nlohmann::json json;
  if (!Screen::ReadSettingsFile(file, json, "every skin is free")) return FromJson(nlohmann::json::object(), file.string());
  return FromJson(json, file.string());
}

}  // namespace BW::Economy
