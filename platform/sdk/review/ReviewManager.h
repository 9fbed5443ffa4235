#pragma once
// The store's in-app review, as this desktop build has it. A real store decides on its own whether a
// review form appears; this stand-in keeps the shape of the two steps the game relies on (request a
// review flow, then launch it with the info the request gave) with named error codes, records every
// call, and answers as its script says. A launched flow shows a small "rate this game" card through
// the presenter when one is set (the window), and ends when the player leaves it; without a
// presenter (headless) it ends after the script's launch time.
// Main thread only; the waits run on the frame loop's unscaled clock.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/Task.h"

namespace sdk::review {

enum class ReviewErrorCode {
  NoError = 0,
  PlayStoreNotFound = 1,
  InvalidRequest = 2,
  InternalError = 3,
  NetworkError = 4,
  ApiNotAvailable = 5,
  InvalidReviewInfo = 6,
};

// "NO_ERROR", "PLAY_STORE_NOT_FOUND", ...; "UNKNOWN_ERROR_<n>" for a value outside the list.
std::string ErrorCodeName(ReviewErrorCode code);

// What a request hands to the launch; only the manager that made it accepts it.
struct ReviewInfo {
  int id = 0;
};

struct RequestResult {
  ReviewErrorCode error = ReviewErrorCode::NoError;
  std::optional<ReviewInfo> info;
};

// How the stand-in answers. A script file (assets/sdk/review.json) may set each member:
// {"requestError": "NETWORK_ERROR", "launchError": "NO_ERROR", "requestSeconds": 0.2, "launchSeconds": 0.5}.
struct ReviewScript {
  ReviewErrorCode requestError = ReviewErrorCode::NoError;
  ReviewErrorCode launchError = ReviewErrorCode::NoError;
  double requestSeconds = 0.2;
  double launchSeconds = 0.5;
};

// Reads a script; a missing file gives the defaults silently, a broken one is logged with its path
// and the member at fault, and the defaults stand for what could not be read.
ReviewScript LoadScript(const std::string& path);

// Shows the card of a launched flow; calls `done` with the stars the player chose (0: not now) when
// the card goes.
class IReviewCardPresenter {
 public:
  virtual ~IReviewCardPresenter() = default;
  virtual void Show(std::function<void(int stars)> done) = 0;
};

class ReviewManager {
 public:
  struct Call {
    enum class Kind { Request, Launch };
    Kind kind;
    ReviewErrorCode answer;
    // The stars left on the card, for a launch whose card was shown and answered.
    std::optional<int> stars;
  };

  explicit ReviewManager(ReviewScript script = {}) : script_(script) {}

  void SetScript(ReviewScript script) { script_ = script; }
  const ReviewScript& Script() const { return script_; }
  void SetPresenter(std::shared_ptr<IReviewCardPresenter> presenter) { presenter_ = std::move(presenter); }

  engine::Task<RequestResult> RequestReviewFlow();
  // An info this manager did not hand out ends with InvalidReviewInfo at once.
  engine::Task<ReviewErrorCode> LaunchReviewFlow(ReviewInfo info);

  const std::vector<Call>& Calls() const { return calls_; }

 private:
  ReviewScript script_;
  std::shared_ptr<IReviewCardPresenter> presenter_;
  std::vector<Call> calls_;
  int nextInfo_ = 1;
  std::vector<int> handedOut_;
};

}  // namespace sdk::review
