#pragma once
// Skins unlocked by passed levels, and the content bar that shows the way to the next one. The bar
// is shown at a level start once the count grew by ContentBarLevelStep since it was last shown
// ("CONTENT_BAR_LEVEL"), and at every level start while the next skin's target is reached and the
// skin still locked. Once in the game's life, with the remote "shop_guide_enabled", the first unlock
// runs as a guide that opens the shop ("CONTENT_BAR_GUIDE"). The bar view itself comes from a
// spawner; without one the skin is unlocked as soon as its target is reached.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/ISaveService.h"
#include "economy/IOfferStorage.h"
#include "economy/IShopServices.h"
#include "economy/IWalletService.h"
#include "economy/shop/ShopMarkersService.h"
#include "economy/skins/SkinService.h"
#include "engine/async/Task.h"
#include "engine/core/Signal.h"

namespace BW::Economy {

struct LevelLockShopItem {
  std::string SkinWalletKey;
  int TargetLevel = 0;
  SkinCategoryId Category = SkinCategoryId::Ball;
  Economy::Offer Offer;
};

class ShopLevelLockSkinService {
 public:
  ShopLevelLockSkinService(std::shared_ptr<IWalletService> wallets, std::shared_ptr<ISkinService> skins,
                           std::shared_ptr<IOfferStorage> offers);

  // Every level-locked skin by target, ascending; ball, paint, field and list order for equal ones.
  const std::vector<LevelLockShopItem>& Items() const { return items_; }
  std::optional<LevelLockShopItem> GetFirstLockedItem() const;
  // Adds the payout when the skin is not owned and enough levels are passed; levels are not spent.
  void TryUnlockSkin(const LevelLockShopItem& item);
  bool IsOwned(const LevelLockShopItem& item) const;

 private:
  std::shared_ptr<IWalletService> wallets_;
  std::vector<LevelLockShopItem> items_;
};

struct ContentBarInitData {
  LevelLockShopItem Item;
  int PassedLevels = 0;
  int PrevShownPassedLevel = 0;
  engine::Node* ShopIcon = nullptr;
  bool GuideLogic = false;
};

// One shown bar, as the service drives it.
class IContentBar {
 public:
  virtual ~IContentBar() = default;
  // Completes when the bar's hide animation has ended, and also when the bar is destroyed before
  // that: the service's flow (and in the guide the input blocker) waits on it.
  virtual engine::Task<> Hidden() = 0;
  virtual void Destroy() = 0;
  engine::Signal<> FlyIconTweenFinished;
  engine::Signal<> ApplyClicked;
};

class IContentBarSpawner {
 public:
  virtual ~IContentBarSpawner() = default;
  virtual std::shared_ptr<IContentBar> Spawn(const ContentBarInitData& data, engine::Node* parent) = 0;
};

class ContentBarService final : public IContentBarService, public std::enable_shared_from_this<ContentBarService> {
 public:
  struct Hooks {
    std::function<void(bool)> lockInput;  // the full-screen input blocker on and off
    std::function<void()> openShop;       // "ShopPopup"
  };

  ContentBarService(int levelStep, bool guideEnabled, std::shared_ptr<Core::ISaveService> save,
                    std::shared_ptr<IContentBarSpawner> spawner, std::shared_ptr<ShopLevelLockSkinService> levelLock,
                    std::shared_ptr<ShopMarkersService> markers, std::shared_ptr<ISkinService> skins, Hooks hooks);

  void Trigger(int passedLevels, engine::Node* parent, engine::Node* shopIcon) override;
  int ShownPassedLevels() const;
  // The bar's apply button: unlocks when it can, and equips and dismisses the badge only when the
  // skin is then owned.
  void ApplyItem(const LevelLockShopItem& item);

 private:
  engine::Task<> ShowBar(ContentBarInitData data, engine::Node* parent, bool guide);
  engine::Task<> ShowGuide(ContentBarInitData data, engine::Node* parent);

  int levelStep_;
  bool guideEnabled_;
  std::shared_ptr<Core::ISaveService> save_;
  std::shared_ptr<IContentBarSpawner> spawner_;
  std::shared_ptr<ShopLevelLockSkinService> levelLock_;
  std::shared_ptr<ShopMarkersService> markers_;
  std::shared_ptr<ISkinService> skins_;
  Hooks hooks_;
};

}  // namespace BW::Economy
