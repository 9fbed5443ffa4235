#pragma once
// The stand-in store's own "rate this game" card, drawn over everything on a UI canvas: five stars
// to tap, "Submit" and "Not now". It knows nothing of the game; the game's own prompt comes before it.

#include <functional>

#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "sdk/review/ReviewManager.h"

namespace sdk::review {

class ReviewCardPresenter final : public IReviewCardPresenter {
 public:
  // The card is built under `parent` (a full-screen UI node) each time a flow is launched.
  explicit ReviewCardPresenter(engine::Ref<engine::Node> parent) : parent_(std::move(parent)) {}
  void Show(std::function<void(int stars)> done) override;

 private:
  engine::Ref<engine::Node> parent_;
};

}  // namespace sdk::review
