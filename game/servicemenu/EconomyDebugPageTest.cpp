/*
 * Adds the page over a fake wallet service and a fake piggy bank, changes both, and checks that
 * the same lines follow. Releasing the fakes at the end stands for the scene going away.
 */
#include "servicemenu/EconomyDebugPage.h"

#include <gtest/gtest.h>

#include "economy/FakeWalletService.h"
#include "economy/IPiggyBankService.h"
#include "engine/debug/DebugOptions.h"

namespace BW::ServiceMenu {
namespace {

// Acts as both the service and its model, so the test can set the coins directly and the page
// reads them back through Model().
class Bank final : public Economy::IPiggyBankService, Economy::IPiggyBankModel {
 public:
  int coins = 0;
  Economy::IPiggyBankModel& Model() override { return *this; }
  const Economy::PiggyBankSettings& Settings() const override { return settings_; }
  void AddCoins(bool) override { coins += 100; }
  void Break() override { coins = 0; }
  void ProcessOnStart() override {}
  std::int32_t Coins() const override { return coins; }
  std::int32_t Stars() const override { return 0; }
  // Fullness is not overridden here, so it comes from the interface; the test expects it at 1500
  // coins, equal to this capacity.
  std::int32_t Capacity() const override { return 1500; }
  bool IsFirstTime() const override { return true; }

 private:
  Economy::PiggyBankSettings settings_;
};

TEST(EconomyDebugPage, ShowsWhatThePlayerHoldsNowAndNoneOnceTheSceneHasGone) {
  engine::DebugOptions panel;
  auto wallets = std::make_shared<Economy::FakeWalletService>();
  wallets->Put("coins", 300);
  auto bank = std::make_shared<Bank>();
  // The key deposit and the skins are left as empty weak pointers, so their lines have nothing to
  // lock.
  EconomyDebugPage::Add(panel, {wallets, bank, {}, {}});
  const auto info = [&](const char* name) { return panel.Find(EconomyDebugPage::Category, name)->info(); };
  EXPECT_EQ(info("coins"), "300");
  EXPECT_EQ(info("Piggy bank"), "0 of 1500 coins, 0 stars, never broken");
  wallets->GetByKey("coins")->Add(100);
  bank->coins = 1500;
  EXPECT_EQ(info("coins"), "400") << "read when the panel draws";
  EXPECT_EQ(info("Piggy bank"), "1500 of 1500 coins, 0 stars, full, never broken");
  EXPECT_EQ(info("Key deposit"), "none");
  // The page holds the services weakly, so dropping the test's pointers is enough to turn its
  // lines to "none".
  wallets.reset();
  bank.reset();
  EXPECT_EQ(info("coins"), "none");
  EXPECT_EQ(info("Piggy bank"), "none");
}

}  // namespace
}  // namespace BW::ServiceMenu
