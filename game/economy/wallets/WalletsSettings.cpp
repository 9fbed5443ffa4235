/*
 * Turns wallet JSON into a list with one wallet per key, complete enough that the keys used by the
 * rest of the settings exist too. FromJson takes the declared entries first, then the two key
 * lists, and last adds whatever those lists or the fixed keys still lack. Load only picks the JSON
 * to hand over, so a failed read goes through the same filling-in.
 */
#include "economy/wallets/WalletsSettings.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "economy/WalletKey.h"
#include "engine/json/Json.h"
#include "screen/SettingsFile.h"

namespace BW::Economy {

WalletsSettings WalletsSettings::FromJson(const nlohmann::json& json, const std::string& source) {
  engine::JsonReader reader(json, source);
  WalletsSettings settings;
  // Shared by both loops: it holds the declared keys first, then those added as required.
  std::set<std::string> keys;
  for (engine::JsonReader& entry : reader.Objects("Wallets")) {
    WalletSettings wallet{entry.String("Key"), entry.StringOr("DisplayName", ""), entry.IntOr("InitialCount", 0)};
    if (wallet.Key.empty()) continue;
    if (!keys.insert(wallet.Key).second) {
      entry.Fail("Key", "repeats the wallet '" + wallet.Key + "'; the first entry counts");
      continue;
    }
    settings.Wallets.push_back(std::move(wallet));
  }
  settings.RewardedAdWalletKeys = reader.StringArrayOr("RewardedAdWalletKeys");
  settings.SafeAwardsWalletKeys = reader.StringArrayOr("SafeAwardsWalletKeys");
  // Only the count is checked, and the list is replaced as a whole: a file naming two counters
  // loses both.
  if (settings.SafeAwardsWalletKeys.size() != 3) {
    reader.Fail("SafeAwardsWalletKeys", "must name the safe's three counters; the standard ones stand in");
    settings.SafeAwardsWalletKeys = {std::string(WalletKey::SafeAward1), std::string(WalletKey::SafeAward2),
                                     std::string(WalletKey::SafeAward3)};
  }
  std::vector<std::string> required = {std::string(WalletKey::Coins),     std::string(WalletKey::PassedLevels),
                                       std::string(WalletKey::PiggyBank), std::string(WalletKey::PiggyBankStars),
                                       std::string(WalletKey::Keys),      std::string(WalletKey::DirectionHint)};
  // Must come after the replacement above, so that the standard counters get wallets as well.
  required.insert(required.end(), settings.SafeAwardsWalletKeys.begin(), settings.SafeAwardsWalletKeys.end());
  required.insert(required.end(), settings.RewardedAdWalletKeys.begin(), settings.RewardedAdWalletKeys.end());
  for (const std::string& key : required) {
    // Skips keys already declared or just added, so a coins key repeated in the ad list makes one
    // wallet.
    if (!keys.insert(key).second) continue;
    reader.Fail("Wallets", "declares no wallet '" + key + "'; it starts at 0");
    settings.Wallets.push_back({key, key, 0});
  }
  reader.LogErrors();
  return settings;
}

WalletsSettings WalletsSettings::Load(const std::filesystem::path& file) {
  nlohmann::json json;
  if (!Screen::ReadSettingsFile(file, json, "only the game's required wallets exist, all at 0"))
    return FromJson(nlohmann::json::object(), file.string());
  return FromJson(json, file.string());
}

}  // namespace BW::Economy
