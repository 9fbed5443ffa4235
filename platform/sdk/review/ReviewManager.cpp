/*
 * Answers the two review steps from a script and records them in calls_. RequestReviewFlow waits,
 * then issues a numbered info and remembers its id in handedOut_. LaunchReviewFlow takes that id
 * back, then either waits the scripted time or shows the card and waits for its stars. LoadScript
 * fills the script from JSON, member by member over the defaults.
 */
#include "sdk/review/ReviewManager.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/json/Json.h"

namespace sdk::review {

namespace {

// Both lookups below read this table, so a new enum value needs an entry here, and the array size
// raised with it, to be printed by name and accepted in a script.
constexpr std::array<std::pair<ReviewErrorCode, std::string_view>, 7> kNames{{
    {ReviewErrorCode::NoError, "NO_ERROR"},
    {ReviewErrorCode::PlayStoreNotFound, "PLAY_STORE_NOT_FOUND"},
    {ReviewErrorCode::InvalidRequest, "INVALID_REQUEST"},
    {ReviewErrorCode::InternalError, "INTERNAL_ERROR"},
    {ReviewErrorCode::NetworkError, "NETWORK_ERROR"},
    {ReviewErrorCode::ApiNotAvailable, "API_NOT_AVAILABLE"},
    {ReviewErrorCode::InvalidReviewInfo, "INVALID_REVIEW_INFO"},
}};

std::optional<ReviewErrorCode> CodeNamed(std::string_view name) {
  for (const auto& [code, text] : kNames)
    if (text == name) return code;
  return std::nullopt;
}

}  // namespace

std::string ErrorCodeName(ReviewErrorCode code) {
  for (const auto& [c, text] : kNames)
    if (c == code) return std::string(text);
  return "UNKNOWN_ERROR_" + std::to_string(static_cast<int>(code));
}

ReviewScript LoadScript(const std::string& path) {
  ReviewScript script;
  if (!std::filesystem::exists(path)) return script;
  nlohmann::json json;
  std::string error;
  // An array or a bare number parses but has no members to look up, so it is treated like a broken
  // file.
  if (!engine::TryReadJsonFile(path, json, error) || !json.is_object()) {
    engine::LogWarning("Review stand-in: " + path + " is not a JSON object (" + error + "); the default answers stand");
    return script;
  }
  const auto code = [&](const char* member, ReviewErrorCode& out) {
    if (!json.contains(member)) return;
    const auto& value = json[member];
    std::optional<ReviewErrorCode> parsed = value.is_string() ? CodeNamed(value.get<std::string>()) : std::nullopt;
    // `out` is written only once the name is known; a bad value leaves the default and the
    // remaining members are still read.
    if (parsed) out = *parsed;
    else engine::LogWarning("Review stand-in: " + path + ": \"" + member + "\" is not an error code name: " + engine::ToCompactJson(value));
  };
  const auto seconds = [&](const char* member, double& out) {
    if (!json.contains(member)) return;
    const auto& value = json[member];
    // Zero is accepted and means no scripted wait; -1 or the string "2" is logged and the default
    // kept.
    if (value.is_number() && value.get<double>() >= 0) out = value.get<double>();
    else engine::LogWarning("Review stand-in: " + path + ": \"" + member + "\" is not a number of seconds: " + engine::ToCompactJson(value));
  };
  code("requestError", script.requestError);
  code("launchError", script.launchError);
  seconds("requestSeconds", script.requestSeconds);
  seconds("launchSeconds", script.launchSeconds);
  return script;
}

engine::Task<RequestResult> ReviewManager::RequestReviewFlow() {
  // Copied before the wait, so a SetScript during the delay cannot make the returned error differ
  // from the recorded one.
  const ReviewScript script = script_;
  calls_.push_back({Call::Kind::Request, script.requestError, std::nullopt});
  co_await engine::Delay(script.requestSeconds, engine::Clock::Unscaled);
  RequestResult result{script.requestError, std::nullopt};
  if (script.requestError == ReviewErrorCode::NoError) {
    // Ids count up from 1, so a default ReviewInfo, with id 0, matches none handed out.
    result.info = ReviewInfo{nextInfo_++};
    handedOut_.push_back(result.info->id);
  }
  co_return result;
}

engine::Task<ReviewErrorCode> ReviewManager::LaunchReviewFlow(ReviewInfo info) {
  const auto given = std::find(handedOut_.begin(), handedOut_.end(), info.id);
  if (given == handedOut_.end()) {
    calls_.push_back({Call::Kind::Launch, ReviewErrorCode::InvalidReviewInfo, std::nullopt});
    co_return ReviewErrorCode::InvalidReviewInfo;
  }
  // Taken back before any wait, so a second launch with the same info is refused even while the
  // first is still open.
  handedOut_.erase(given);
  const ReviewErrorCode answer = script_.launchError;
  // An index, not a pointer: calls made while the card is open may grow calls_ and move its
  // elements.
  const std::size_t index = calls_.size();
  calls_.push_back({Call::Kind::Launch, answer, std::nullopt});
  // A store that fails to launch shows nothing.
  if (answer != ReviewErrorCode::NoError || !presenter_) {
    co_await engine::Delay(script_.launchSeconds, engine::Clock::Unscaled);
    co_return answer;
  }
  engine::TaskCompletionSource<int> card;
  // The presenter may answer inside Show, as the card does without a parent; the result is then
  // set before the await below.
  presenter_->Show([card](int stars) mutable { card.TrySetResult(stars); });
  const int stars = co_await card.Task();
  if (index < calls_.size()) calls_[index].stars = stars;
  co_return answer;
}

}  // namespace sdk::review
