#pragma once
// For the economy's tests: the real save service over SQLite in a temporary folder, reopened to
// simulate a restart, and the wallets of a small settings set.

#include <memory>

#include "core/PrefsSaveService.h"
#include "economy/wallets/WalletService.h"
#include "engine/prefs/SqlitePreferences.h"
#include "engine/testing/TempDirectory.h"

namespace BW::Economy::Testing {

class StoreOnDisk {
 public:
  StoreOnDisk() { Reopen(); }
  // New save service over the same file, as the next start sees it.
  std::shared_ptr<Core::ISaveService> Reopen() {
    save_.reset();
    save_ = std::make_shared<Core::PrefsSaveService>(std::make_shared<engine::SqlitePreferences>(File()));
    return save_;
  }
  std::shared_ptr<Core::ISaveService> Save() const { return save_; }
  std::filesystem::path File() const { return dir_ / "prefs.sqlite"; }

 private:
  engine::testing::TempDirectory dir_{"economy-test"};
  std::shared_ptr<Core::ISaveService> save_;
};

// coins (initial 100), the game's required wallets, three ball skins (the first owned), two paint
// and two field skins (the first of each owned) and one ad counter per category.
inline std::shared_ptr<WalletsSettings> SmallWallets() {
  auto settings = std::make_shared<WalletsSettings>();
  settings->Wallets = {{"coins", "", 100},        {"passed_levels", "", 0},  {"piggy_bank", "", 0},
                       {"piggy_bank_stars", "", 0}, {"keys", "", 0},         {"direction_hint", "", 0},
                       {"safe_award_1", "", 0},    {"safe_award_2", "", 0},   {"safe_award_3", "", 0},
                       {"ball_skin_1", "", 1},     {"ball_skin_2", "", 0},    {"ball_skin_3", "", 0},
                       {"paint_skin_1", "", 1},    {"paint_skin_2", "", 0},   {"field_skin_1", "", 1},
                       {"field_skin_2", "", 0},    {"ad_ball_skin_1", "", 0}, {"ad_paint_skin_1", "", 0},
                       {"ad_field_skin_1", "", 0}};
  settings->RewardedAdWalletKeys = {"ad_ball_skin_1", "ad_paint_skin_1", "ad_field_skin_1"};
  settings->SafeAwardsWalletKeys = {"safe_award_1", "safe_award_2", "safe_award_3"};
  return settings;
}

inline std::shared_ptr<WalletService> MakeWallets(std::shared_ptr<Core::ISaveService> save,
                                                  std::shared_ptr<WalletsSettings> settings = SmallWallets(),
                                                  WalletsInitialCountData initial = {}) {
  return std::make_shared<WalletService>(std::move(settings), std::move(save),
                                         std::make_shared<WalletsInitialCountData>(std::move(initial)));
}

}  // namespace BW::Economy::Testing
