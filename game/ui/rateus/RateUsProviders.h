#pragma once
// Who shows the platform's own review flow once the player gave four or five stars.

#include <memory>

#include "engine/async/Task.h"
#include "sdk/review/ReviewManager.h"

namespace BW::Ui::RateUs {

class IRateUsProvider {
 public:
  virtual ~IRateUsProvider() = default;
  // Completes when the platform's review flow has ended or failed; never faults.
  virtual engine::Task<> ShowNative() = 0;
};

// The store's in-app review: request a flow, then launch it. Errors of either step are written to
// the engine's log by their code's name and otherwise ignored; the store decides whether a form is
// really shown.
class AndroidProvider final : public IRateUsProvider {
 public:
  explicit AndroidProvider(std::shared_ptr<sdk::review::ReviewManager> reviewManager)
      : reviewManager_(std::move(reviewManager)) {}
  engine::Task<> ShowNative() override;

 private:
  std::shared_ptr<sdk::review::ReviewManager> reviewManager_;
};

// Where there is no store: says so and waits a second, as a flow would take a moment.
class EditorRateUsProvider final : public IRateUsProvider {
 public:
  engine::Task<> ShowNative() override;
};

}  // namespace BW::Ui::RateUs
