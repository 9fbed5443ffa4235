/*
 * Finds the next skin locked behind passed levels, decides at a trigger whether to show its bar,
 * and runs that bar until it is hidden. The lock service collects its items once at construction
 * but asks the wallets anew for ownership, so the first locked item moves on as skins are paid
 * out. Trigger stores the shown level before the bar starts; the unlock then comes from the bar's
 * landing or apply signal, or at once without a spawner.
 */
#include "economy/shop/ContentBarService.h"

#include <algorithm>

#include "core/SaveKeys.h"
#include "economy/WalletKey.h"
#include "economy/wallets/WalletService.h"
#include "engine/async/Awaitables.h"

namespace BW::Economy {

ShopLevelLockSkinService::ShopLevelLockSkinService(std::shared_ptr<IWalletService> wallets,
                                                   std::shared_ptr<ISkinService> skins,
                                                   std::shared_ptr<IOfferStorage> offers)
    : wallets_(std::move(wallets)) {
  for (ISkinCategory* category : skins->Categories()) {
    for (std::size_t i = 0; i < category->Size(); ++i) {
      const std::string& key = category->At(i).WalletKey;
      auto offer = offers->FindByPayout(key);
      // Offers priced in another currency are skipped, so those skins do not get a bar.
      if (offer && offer->Price.WalletKey == WalletKey::PassedLevels)
        items_.push_back({key, offer->Price.Amount, category->Id(), *offer});
    }
  }
  std::stable_sort(items_.begin(), items_.end(),
                   [](const auto& a, const auto& b) { return a.TargetLevel < b.TargetLevel; });
}

bool ShopLevelLockSkinService::IsOwned(const LevelLockShopItem& item) const { return IsBought(*wallets_, item.SkinWalletKey); }

std::optional<LevelLockShopItem> ShopLevelLockSkinService::GetFirstLockedItem() const {
  for (const LevelLockShopItem& item : items_)
    if (!IsOwned(item)) return item;
  return std::nullopt;
}

void ShopLevelLockSkinService::TryUnlockSkin(const LevelLockShopItem& item) {
  // The landing and the apply button may both fire for one bar; the ownership test keeps the
  // payout from being added twice.
  if (IsOwned(item) || !wallets_->EnoughFunds(item.Offer.Price)) return;
  wallets_->GetByKey(item.Offer.Payout.WalletKey)->Add(item.Offer.Payout.Amount);
}

ContentBarService::ContentBarService(int levelStep, bool guideEnabled, std::shared_ptr<Core::ISaveService> save,
                                     std::shared_ptr<IContentBarSpawner> spawner,
                                     std::shared_ptr<ShopLevelLockSkinService> levelLock,
                                     std::shared_ptr<ShopMarkersService> markers, std::shared_ptr<ISkinService> skins,
                                     Hooks hooks)
    : levelStep_(levelStep), guideEnabled_(guideEnabled), save_(std::move(save)), spawner_(std::move(spawner)),
      levelLock_(std::move(levelLock)), markers_(std::move(markers)), skins_(std::move(skins)), hooks_(std::move(hooks)) {}

int ContentBarService::ShownPassedLevels() const { return save_->LoadInt(Core::SaveKeys::CONTENT_BAR_LEVEL, 0); }

void ContentBarService::Trigger(int passedLevels, engine::Node* parent, engine::Node* shopIcon) {
  const std::optional<LevelLockShopItem> item = levelLock_->GetFirstLockedItem();
  if (!item) return;
  const int shown = ShownPassedLevels();
  const bool reached = passedLevels >= item->TargetLevel;
  // With 4 levels shown and a step of 3 the bar waits for 7, unless the target is reached earlier.
  // The sum is widened so that it cannot overflow an int.
  if (!reached && static_cast<long long>(passedLevels) < static_cast<long long>(shown) + levelStep_) return;
  const bool guide = guideEnabled_ && !save_->LoadBool(Core::SaveKeys::CONTENT_BAR_GUIDE, false) && reached;
  const ContentBarInitData data{*item, passedLevels, shown, shopIcon, guide};
  save_->Save(Core::SaveKeys::CONTENT_BAR_LEVEL, passedLevels);
  if (!spawner_) {
    if (reached) levelLock_->TryUnlockSkin(*item);
    if (guide) save_->Save(Core::SaveKeys::CONTENT_BAR_GUIDE, true);
    return;
  }
  if (guide) {
    ShowGuide(data, parent).Forget();
    // The flag is stored once the flow has started, not when it ends, so closing the game midway
    // does not bring the guide back.
    save_->Save(Core::SaveKeys::CONTENT_BAR_GUIDE, true);
  } else {
    ShowBar(data, parent, false).Forget();
  }
}

void ContentBarService::ApplyItem(const LevelLockShopItem& item) {
  levelLock_->TryUnlockSkin(item);
  if (!levelLock_->IsOwned(item)) return;
  skins_->Category(item.Category).Select(item.SkinWalletKey);
  markers_->DismissSkinMarker(item.SkinWalletKey);
}

engine::Task<> ContentBarService::ShowBar(ContentBarInitData data, engine::Node* parent, bool guide) {
  std::shared_ptr<IContentBar> bar = spawner_->Spawn(data, parent);
  if (!bar) co_return;
  // The bar can outlive the service, so the handlers lock a weak pointer and carry their own copy
  // of the item.
  std::weak_ptr<ContentBarService> self = weak_from_this();
  const LevelLockShopItem item = data.Item;
  engine::ConnectionBag connections;
  connections += bar->FlyIconTweenFinished.Connect([self, item] {
    if (auto service = self.lock()) service->levelLock_->TryUnlockSkin(item);
  });
  connections += bar->ApplyClicked.Connect([self, item] {
    if (auto service = self.lock()) service->ApplyItem(item);
  });
  if (guide) {
    connections += bar->FlyIconTweenFinished.Connect([self] {
      // The weak pointer is passed as a parameter to live in the coroutine's frame; a capture
      // would die with the temporary lambda while the delay is still running.
      [](std::weak_ptr<ContentBarService> weak) -> engine::Task<> {
        co_await engine::Delay(0.5);
        if (auto service = weak.lock(); service && service->hooks_.openShop) service->hooks_.openShop();
      }(self).Forget();
    });
  }
  // From here on just locals are used, as the service may be gone when the wait ends.
  co_await bar->Hidden();
  connections.Clear();
  bar->Destroy();
}

engine::Task<> ContentBarService::ShowGuide(ContentBarInitData data, engine::Node* parent) {
  // Copied so that input can still be unlocked if the service goes away during the wait. Both the
  // normal end and an exception release the lock, and a spawner that returns no bar releases it at
  // once.
  auto lock = hooks_.lockInput;
  if (lock) lock(true);
  try {
    co_await ShowBar(std::move(data), parent, true);
  } catch (...) {
    if (lock) lock(false);
    throw;
  }
  if (lock) lock(false);
}

}  // namespace BW::Economy
