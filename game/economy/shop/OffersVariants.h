#pragma once
// The shop's price tables. Several complete tables live side by side; the remote
// "shop_offers_variant" picks one when the scene is bound. Read from assets/settings/offers.json:
// {"variants": [{"Name", "HiddenPreviews", "offers": [{"Price": {"WalletKey", "Amount"},
// "Payout": {...}}]}, ...]}; a null entry stands for a table that is missing.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "economy/IOfferStorage.h"

namespace BW::Economy {

class OffersSettings final : public IOfferStorage {
 public:
  OffersSettings(std::string name, std::vector<Offer> offers, bool hiddenPreviews)
      : name_(std::move(name)), offers_(std::move(offers)), hiddenPreviews_(hiddenPreviews) {}

  const std::string& Name() const { return name_; }
  const std::vector<Offer>& Offers() const { return offers_; }
  bool HiddenPreviews() const override { return hiddenPreviews_; }
  std::optional<Offer> FindByPayout(std::string_view walletKey) const override;
  Offer GetByPayout(std::string_view walletKey) const override;

 private:
  std::string name_;
  std::vector<Offer> offers_;
  bool hiddenPreviews_;
};

class OffersVariants {
 public:
  explicit OffersVariants(std::vector<std::shared_ptr<OffersSettings>> variants) : variants_(std::move(variants)) {}

  // The table at index; an index out of range or naming a missing table gives the first one, with
  // the error "Shop offers variant with index {0} not found. Use {1} instead".
  std::shared_ptr<OffersSettings> Get(int index) const;
  std::size_t Count() const { return variants_.size(); }

  // Problems are logged naming the source and the field. A file with no usable first table gets an
  // empty one (every skin is then free), so Get always has something to give. An ad counter priced
  // for two skins of one table would mix their progress: the second offer is dropped.
  static OffersVariants FromJson(const nlohmann::json& json, const std::string& source);
  static OffersVariants Load(const std::filesystem::path& file);

 private:
  std::vector<std::shared_ptr<OffersSettings>> variants_;
};

}  // namespace BW::Economy
