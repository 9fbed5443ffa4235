#pragma once
// The simulated network's own ads on screen, as a real SDK draws them above the app: a full-screen
// card for an interstitial or rewarded ad (the network's name, a countdown, a close button) and a
// strip along the bottom while a banner shows. It follows the network every frame and knows nothing
// of the game; the node it sits on should fill a canvas drawn above everything else.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "sdk/mediation/SimMediationSdk.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace sdk::mediation {

class SimAdOverlay : public engine::Component {
 public:
  // `bannerHeight` gives the strip's height in the canvas's units, the room the app makes for it;
  // null: the network's adaptive height taken as units.
  SimAdOverlay(std::shared_ptr<SimMediationSdk> network, std::function<float()> bannerHeight = {});

  // The card's countdown as it reads now ("" without a card), for checks.
  std::string CountdownText() const;

 protected:
  void Update(const engine::FrameTime& time) override;

 private:
  void BuildCard(const SimMediationSdk::ShowingAd& ad);
  void FollowCard(const SimMediationSdk::ShowingAd& ad);
  void BuildBanner(const SimMediationSdk::VisibleBannerAd& banner);
  void DestroyNode(engine::Ref<engine::Node>& node);

  std::shared_ptr<SimMediationSdk> network_;
  std::function<float()> bannerHeight_;
  engine::Ref<engine::Node> card_;
  std::uint64_t cardId_ = 0;
  engine::Ref<engine::Text> countdown_;
  engine::Ref<engine::Text> hint_;
  engine::Ref<engine::Image> progress_;
  int shownSeconds_ = -1;
  engine::Ref<engine::Node> banner_;
  std::string bannerNetwork_;
};

}  // namespace sdk::mediation
