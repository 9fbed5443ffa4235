#include "screen/hud/FlyCounterCoins.h"

#include <cmath>
#include <vector>

#include "engine/tween/Tweens.h"

namespace BW::Screen {

namespace {

// One flight's held-back coins; callbacks of the pooled effect may outlive the flight.
struct HeldCoins {
  engine::Ref<Economy::WalletCounter> counter;
  std::vector<int> ids;
  bool releasing = false;  // the count-up began with the first arrival
  bool ended = false;      // the flight is over; later arrivals belong to another flight

  void ReleaseTo(std::size_t left) {
    Economy::WalletCounter* c = counter.Get();
    while (ids.size() > left) {
      if (c) c->CancelDelayedCoins(ids.back());
      ids.pop_back();
    }
  }
};

}  // namespace

FlyCounterCoins::FlyCounterCoins(Economy::WalletCounter& coinCounter, std::shared_ptr<IVfxFactory> vfx,
                                 std::shared_ptr<IFeedbackService> feedback)
    : counter_(coinCounter.GetRef<Economy::WalletCounter>()), vfx_(std::move(vfx)), feedback_(std::move(feedback)) {}

engine::Task<> FlyCounterCoins::Fly(int coins, glm::vec3 from) {
  Economy::WalletCounter* counter = counter_.Get();
  if (!counter || !vfx_) co_return;
  const glm::vec3 end = counter->Position();
  auto held = std::make_shared<HeldCoins>();
  held->counter = counter_;
  for (int i = 0; i < coins; ++i) held->ids.push_back(counter->DelayCoins(1));
  ++activeFlights_;
  const engine::Ref<FlyCounterCoins> self = GetRef<FlyCounterCoins>();

  ParticlesController flight = vfx_->GetFlyCoins(from, end);
  flight.SetOnAttracted(
      [held] {
        if (held->ended || held->releasing) return;
        held->releasing = true;
        const float count = static_cast<float>(held->ids.size());
        engine::VirtualFloat(count, 0, kReleaseSeconds, [held](const float& v) {
          held->ReleaseTo(static_cast<std::size_t>(std::max(0.0f, std::floor(v))));
        });
      },
      true);
  flight.SetOnAttracted(
      [held, feedback = feedback_] {
        if (!held->ended && feedback) feedback->Feedback(FeedbackType::CoinCollect);
      },
      false);
  flight.SetOnAttracted(
      [held] {
        if (Economy::WalletCounter* c = held->counter.Get(); c && !held->ended) c->Punch();
      },
      false);
  co_await flight.Play();

  held->ended = true;
  // No coin landed: nothing counts them up, so they show now. A count-up under way ends by itself.
  if (!held->releasing) held->ReleaseTo(0);
  if (FlyCounterCoins* me = self.Get()) --me->activeFlights_;
}

}  // namespace BW::Screen
