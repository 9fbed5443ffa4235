#pragma once
// The game's one door to analytics: gameplay, economy, rating, rate-us and ads report through it.
// Nothing it does changes the caller's flow, and none of its operations gives a result to act on.
// The shop, safe and league values are declared with those areas; the ad records and the tracker
// with the analytics package.

#include <cstdint>
#include <memory>

namespace BW::Gameplay {
class IGameModel;
enum class HintType : std::int32_t;
}  // namespace BW::Gameplay

namespace BW::Economy {
struct ShopItem;
enum class AdCoinsPlacement : std::int32_t;
}  // namespace BW::Economy

namespace BW::Rating {
enum class LeagueChangeStatus : std::int32_t;
}  // namespace BW::Rating

namespace BW::Analytics {

class IAnalyticsTracker;
class AnalyticsSession;
struct AdShowInfo;
struct AdFailInfo;
class SafeParamsProvider;
class GameModelParamsProvider;
using Economy::AdCoinsPlacement;
using Economy::ShopItem;
using Rating::LeagueChangeStatus;

class IAnalyticsService {
 public:
  virtual ~IAnalyticsService() = default;

  // The standard tracker.
  virtual std::shared_ptr<IAnalyticsTracker> Tracker() = 0;
  // The analytics session (count and its change).
  virtual AnalyticsSession& Session() = 0;
  // Initialises the tracker, marks the session initialised and tracks the session start.
  virtual void Initialize() = 0;
  // The player's answer of the consent step, for every backend. Until it comes, the backends hold
  // what they would send; refused, they send nothing. Called once, when the consent step ends.
  virtual void SetConsent(bool hasConsent) = 0;
  virtual void TrackRevenue(const AdShowInfo& info) = 0;
  virtual void TrackAdNotShown(const AdFailInfo& info) = 0;
  // Resets the level statistics and sends the level start.
  virtual void TrackLevelStart(const Gameplay::IGameModel& model) = 0;
  // Sends the level finish, then a reached-level milestone for totalCompletedCount when one is due.
  virtual void TrackLevelFinish(const Gameplay::IGameModel& model, std::int32_t totalCompletedCount,
                                std::int32_t coins, std::int32_t stars) = 0;
  // Restarts the level statistics and sends "restart_use".
  virtual void TrackRestart(const Gameplay::IGameModel& model) = 0;
  // Sends the hint use for the model's level and counts the hint in the level statistics.
  virtual void TrackHintUse(const Gameplay::IGameModel& model, Gameplay::HintType hintType) = 0;
  virtual void TrackRateUsShow(std::int32_t iteration) = 0;
  virtual void TrackRateUsSend(std::int32_t iteration, std::int32_t stars) = 0;
  // Stores the moves made in the current level for the level statistics.
  virtual void SetMovesCount(std::int32_t moves) = 0;
  virtual void TrackShopOpen() = 0;
  virtual void TrackShopAddCoins(std::int32_t amount, AdCoinsPlacement placement) = 0;
  virtual void TrackShopBuyProduct(const ShopItem& item) = 0;
  virtual void TrackMoneyboxShow(std::int32_t coinsAmount, std::int32_t starsAmount,
                                 const Gameplay::IGameModel& model) = 0;
  virtual void TrackMoneyboxMultiplyTap(float multiplier, std::int32_t resultCoins, std::int32_t resultStars,
                                        const Gameplay::IGameModel& model) = 0;
  virtual void TrackSafeShow(const SafeParamsProvider& safe, const GameModelParamsProvider& level) = 0;
  virtual void TrackSafeOpenBox(std::int32_t boxValue, const SafeParamsProvider& safe,
                                const GameModelParamsProvider& level) = 0;
  virtual void TrackSafeAddKeys(const SafeParamsProvider& safe, const GameModelParamsProvider& level) = 0;
  virtual void TrackSafeFinish(const SafeParamsProvider& safe, const GameModelParamsProvider& level) = 0;
  virtual void TrackRatingShow(std::int32_t place, std::int32_t stars, std::int32_t analyticsLeague,
                               std::int32_t timeLeft) = 0;
  virtual void TrackRatingResultsShow(std::int32_t place, std::int32_t stars, std::int32_t analyticsLeague,
                                      LeagueChangeStatus status) = 0;
};

}  // namespace BW::Analytics
