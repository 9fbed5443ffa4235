#pragma once
// One kind of hint as the hint service pays for it: the wallet its charges live in, the rewarded-ad
// placement that earns one, the kind reported to analytics, and the coin offer that buys one (none:
// an ad buys it).

#include <memory>
#include <optional>
#include <string>

#include "economy/IWallet.h"
#include "economy/Offer.h"
#include "gameplay/GameTypes.h"

namespace BW::Gameplay {

struct HintSettings {
  HintSettings(Gameplay::HintType hintType, std::string adPlacement, std::shared_ptr<Economy::IWallet> wallet,
               std::optional<Economy::Offer> offer)
      : Wallet(std::move(wallet)), AdPlacement(std::move(adPlacement)), HintType(hintType), Offer(std::move(offer)) {}

  std::shared_ptr<Economy::IWallet> Wallet;
  std::string AdPlacement;
  Gameplay::HintType HintType;
  std::optional<Economy::Offer> Offer;
};

}  // namespace BW::Gameplay
