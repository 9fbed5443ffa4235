#pragma once
// Asks the player for a rating when the moment is right; the app binds a null one (never asks)
// until the rate-us prompt is built.

#include <functional>

namespace BW::Ui {

class IRateUsService {
 public:
  virtual ~IRateUsService() = default;
  // Shows the prompt when it is due; onResult runs once, when it was not shown or has closed.
  virtual void TryShowRateUs(std::function<void()> onResult) = 0;
};

}  // namespace BW::Ui
