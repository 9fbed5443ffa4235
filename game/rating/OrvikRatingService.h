#pragma once
// The rest of the game talks to the league through OrvikRatingService: it starts the engine,
// forwards level completions and stars, and runs the results flow of a finished week (the results
// popup, the rewards popup, the crediting of the week's gifts). Around it: the results tracker
// (unseen results and their storage, and the payment record that makes a payment happen exactly
// once), the rewards with their settings, the place the player last saw, and the analytics user
// properties. One instance each per game scene; main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "economy/IWalletService.h"
#include "economy/PaymentValue.h"
#include "engine/async/Task.h"
#include "engine/core/Signal.h"
#include "rating/BotRatingService.h"
#include "rating/IOrvikRatingService.h"
#include "rating/PlayerRatingObserver.h"

namespace BW::Core {
class ISaveService;
}

namespace BW::Rating {

enum class GiftType : std::int32_t { Small = 0, Medium = 1, Large = 2 };

struct RatingGiftData {
  GiftType Type = GiftType::Small;
  std::vector<Economy::PaymentValue> Awards;
  bool IsEmpty() const { return Awards.empty(); }
  bool operator==(const RatingGiftData&) const = default;
};

struct LeagueRewardsData {
  // Entry 0 is the gift of place 1; places past the end get none.
  std::vector<RatingGiftData> Places;
  RatingGiftData FirstOpen;
  RatingGiftData Holding;
};

struct RatingRewardsSettings {
  // Indexed by league id.
  std::vector<LeagueRewardsData> LeaguesRewards;
  // Reads {"Leagues":[...6...]}; a bad gift type, a missing wallet key or an amount of 0 or less is
  // reported naming `source`, the league, the gift and the award, and the award is dropped.
  static RatingRewardsSettings FromJson(const nlohmann::json& json, const std::string& source);
};

struct RatingRewardResult {
  std::optional<RatingGiftData> Place;
  std::optional<RatingGiftData> ChangeReward;
  // The place gift first, then the league-change gift.
  std::vector<RatingGiftData> Gifts() const;
};

struct AwardViewData {
  std::string WalletKey;
  std::string Icon;
};
struct GiftViewData {
  GiftType Type = GiftType::Small;
  std::string Icon;
  std::string Prefab;
};
struct AwardViewSettings {
  std::vector<AwardViewData> awardViews;
  std::vector<GiftViewData> gifts;
  // Throws std::out_of_range when the asset lacks the entry (a content error).
  const AwardViewData& Get(std::string_view walletKey) const;
  const GiftViewData& Get(GiftType giftType) const;
  static AwardViewSettings FromJson(const nlohmann::json& json, const std::string& source);
};

class OrvikRewardsService {
 public:
  OrvikRewardsService(RatingRewardsSettings settings, std::shared_ptr<Economy::IWalletService> wallets)
      : settings_(std::move(settings)), wallets_(std::move(wallets)) {}
  RatingRewardResult GetRewards(const LeagueResults& results) const;
  std::optional<RatingGiftData> GetLeagueChangeReward(const LeagueResults& results) const;
  Economy::IWalletService& Wallets() { return *wallets_; }

 private:
  const LeagueRewardsData* League(std::int32_t id) const;
  RatingRewardsSettings settings_;
  std::shared_ptr<Economy::IWalletService> wallets_;
};

class RatingResultsTracker {
 public:
  RatingResultsTracker(IRatingService& rating, Core::ISaveService& save, std::shared_ptr<Economy::IWalletService> wallets)
      : rating_(rating), save_(save), wallets_(std::move(wallets)) {}

  // Reads the stored results and finishes a payment a killed process left half done.
  void Init();
  const std::optional<LeagueResults>& UnseenResults() const { return unseen_; }
  bool HasUnseenResults() const { return unseen_.has_value(); }
  void ClearResults();
  // Pays every award and clears the results as one durable step: every wallet is looked up before
  // anything is paid, the target counts are stored first, and a start that finds them stored sets
  // the wallets to them (so a payment is never made twice, nor lost). Throws std::runtime_error,
  // paying nothing, when a wallet is not registered or the record cannot be stored.
  void PayAndClear(const std::vector<Economy::PaymentValue>& awards);

  engine::Signal<> ResultsReceived;

 private:
  void OnLeagueEnded(const LeagueResults& results);
  void FinishPayment();

  IRatingService& rating_;
  Core::ISaveService& save_;
  std::shared_ptr<Economy::IWalletService> wallets_;
  std::optional<LeagueResults> unseen_;
  engine::ScopedConnection leagueEnded_;
};

class LastSeenPlaceTracker {
 public:
  explicit LastSeenPlaceTracker(IRatingService& rating) : rating_(rating) {}
  void Initialize();
  void RefreshLastSeenPlace();
  std::int32_t LastSeenPlace = 0;

 private:
  IRatingService& rating_;
  engine::ScopedConnection initialized_;
  engine::ScopedConnection restarted_;
};

// The analytics user properties "league" and "rating_place" (1-based), kept up to date.
class RatingAnalyticsService {
 public:
  using UserPropertySetter = std::function<void(std::string_view name, std::string_view value)>;
  RatingAnalyticsService(PlayerRatingObserver& observer, UserPropertySetter setUserProperty)
      : observer_(observer), set_(std::move(setUserProperty)) {}
  void Initialize();

 private:
  PlayerRatingObserver& observer_;
  UserPropertySetter set_;
  engine::ScopedConnection league_;
  engine::ScopedConnection rank_;
};

class OrvikRatingService final : public IOrvikRatingService {
 public:
  // Opens the named popup and completes when it closes (at once when it cannot be opened).
  using PopupOpener = std::function<engine::Task<>(std::string popupName)>;

  OrvikRatingService(IRatingService& rating, RatingResultsTracker& tracker, PopupOpener popups,
                     OrvikRewardsService& rewards, RatingAnalyticsService& analytics, LastSeenPlaceTracker& lastSeen,
                     bool isEnabled);

  bool IsActive() const override { return enabled_; }
  void Init() override;
  void NotifyLevelCompleted() override;
  // Single flight: a call while a flow runs joins that flow.
  engine::Task<> ProcessRatingResults() override;
  engine::Task<> ProcessOnStart() override;
  void AddPlayerScore(std::int32_t score, bool recalculateLastSeenPlace) override;

  RatingRewardResult GetPendingRewards() const;
  const std::optional<LeagueResults>& GetLeagueResults() const { return tracker_.UnseenResults(); }
  engine::Signal<>& ResultsReceived() { return tracker_.ResultsReceived; }
  engine::Signal<> ResultsShowStarted;
  engine::Signal<> ResultsShowCompleted;

 private:
  engine::Task<> RunFlow(engine::TaskCompletionSource<> done);
  engine::Task<> FlowBody();

  IRatingService& rating_;
  RatingResultsTracker& tracker_;
  PopupOpener popups_;
  OrvikRewardsService& rewards_;
  RatingAnalyticsService& analytics_;
  LastSeenPlaceTracker& lastSeen_;
  bool enabled_;
  bool flowRunning_ = false;
  engine::Task<> flowTask_;
};

}  // namespace BW::Rating
