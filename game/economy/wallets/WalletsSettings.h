#pragma once
// Which wallets exist, what a new player starts with, and which wallets count rewarded ads or the
// safe's hits. Read from assets/settings/wallets.json.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace BW::Economy {

struct WalletSettings {
  std::string Key;
  std::string DisplayName;
  std::int32_t InitialCount = 0;
};

struct WalletsSettings {
  std::vector<WalletSettings> Wallets;
  std::vector<std::string> RewardedAdWalletKeys;
  // In the safe's place order.
  std::vector<std::string> SafeAwardsWalletKeys;

  // Every problem is logged naming the source and the field. An entry without a key or repeating one
  // is left out; a wallet the game cannot run without ("coins", the safe's counters...) that the file
  // does not declare is added with a count of 0, so the registry can always be built.
  static WalletsSettings FromJson(const nlohmann::json& json, const std::string& source);
  static WalletsSettings Load(const std::filesystem::path& file);
};

}  // namespace BW::Economy
