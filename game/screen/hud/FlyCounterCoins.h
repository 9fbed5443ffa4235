#pragma once
// Coins flying into the HUD's coin counter. The wallet is credited before the flight; the counter
// holds the coins back and counts them up over a second from the first arrival, and punches at
// each one. When no coin lands at all (the effect has no attractor, or is cut short), the coins
// still held are released as the flight ends, so the counter never stays below the wallet. The
// effect's own play time bounds every flight.

#include <memory>

#include "economy/hud/WalletCounter.h"
#include "engine/async/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "screen/feedback/IFeedbackService.h"
#include "screen/vfx/VfxFactory.h"

namespace BW::Screen {

class FlyCounterCoins : public engine::Component {
 public:
  static constexpr double kReleaseSeconds = 1.0;

  FlyCounterCoins(Economy::WalletCounter& coinCounter, std::shared_ptr<IVfxFactory> vfx,
                  std::shared_ptr<IFeedbackService> feedback);

  bool HasActiveFlights() const { return activeFlights_ > 0; }
  // Completes when the flight has ended. `from` is where the coins start, in the counter's space
  // (screen pixels for the HUD).
  engine::Task<> Fly(int coins, glm::vec3 from);

 private:
  engine::Ref<Economy::WalletCounter> counter_;
  std::shared_ptr<IVfxFactory> vfx_;
  std::shared_ptr<IFeedbackService> feedback_;
  int activeFlights_ = 0;
};

}  // namespace BW::Screen
