/*
 * Turns game moments into analytics events. Most methods follow one path: read the level through
 * GameModelParamsProvider, convert enumerations to text, start an event on the tracker, add
 * parameters and finish with Track, which ends the chain. Level start and move updates also feed
 * the level statistics tracker, which restart reads back for its time and hint figures. Initialize
 * comes first, as it starts the tracker and the session and reports the session start.
 */
#include "analytics/AnalyticsService.h"

#include "analytics/AnalyticEvents.h"
#include "analytics/AnalyticsExtensions.h"
#include "analytics/AnalyticsSession.h"
#include "analytics/GameModelParamsProvider.h"
#include "analytics/OrvikLevelStatsTracker.h"
#include "economy/ShopItem.h"

namespace BW::Analytics {

using P = AnalyticParameters;

AnalyticsService::AnalyticsService(std::shared_ptr<BasicEventTracker> tracker,
                                   std::shared_ptr<OrvikLevelStatsTracker> statsTracker,
                                   std::shared_ptr<AnalyticsSession> session)
    : tracker_(std::move(tracker)), statsTracker_(std::move(statsTracker)), session_(std::move(session)) {}

// The order matters. The tracker and the session are ready before the first event, and the "new"
// start goes out before the listener is connected, so a change raised while the session
// initialises isn't reported as "restored" as well. The slot captures this, so the connection kept
// in sessionChanged_ must not outlive the service.
void AnalyticsService::Initialize() {
  tracker_->Initialize();
  session_->Initialize();
  TrackSessionStart("new");
  sessionChanged_ = session_->OnSessionChanged.Connect([this] { TrackSessionStart("restored"); });
}

void AnalyticsService::TrackSessionStart(const char* sessionType) {
  // Reads the session at the moment of sending, so after a change the event carries the new one.
  tracker_->SessionStartEvent(session_->Session(), sessionType).Track();
}

void AnalyticsService::SetConsent(bool hasConsent) { tracker_->SetConsent(hasConsent); }

void AnalyticsService::TrackRevenue(const AdShowInfo& info) { tracker_->TrackRevenue(info); }

void AnalyticsService::TrackAdNotShown(const AdFailInfo& info) { tracker_->TrackAdNotShown(info); }

// The statistics are filled in before the event is sent, so they already describe this level when
// the start is reported.
void AnalyticsService::TrackLevelStart(const Gameplay::IGameModel& model) {
  const GameModelParamsProvider level(model);
  // Clears the count left by the previous level; SetMovesCount updates it during play.
  statsTracker_->SetMoves(0);
  statsTracker_->SetHasKey(model.HasInitialKey());
  statsTracker_->SetLevelLabel(level.LevelLabelValue());
  statsTracker_->SetLevelMechanics(level.GetMechanicsString());
  tracker_->LevelStartEvent(level.LevelIdValue(), level.PositionValue(), level.LevelPlacementValue(),
                            level.LevelStateValue())
      .Add(level.HasKey())
      .Add(level.LevelLabel())
      .Add(level.LevelMechanics())
      .Track();
}

void AnalyticsService::TrackLevelFinish(const Gameplay::IGameModel& model, std::int32_t totalCompletedCount,
                                        std::int32_t coins, std::int32_t stars) {
  const GameModelParamsProvider level(model);
  // A level without an id passes no value at all, rather than an empty text that would look like
  // an id.
  const OptionalText levelId = level.HasLevelId() ? OptionalText(level.LevelIdValue()) : std::nullopt;
  tracker_->LevelFinishEvent(levelId, level.PositionValue(), std::nullopt, level.LevelPlacementValue())
      .Add(level.Moves())
      .Add(level.HasKey())
      .Add(P::COINS, coins)
      .Add(P::STARS, stars)
      .Add(level.LevelLabel())
      .Add(level.LevelMechanics())
      .Track();
  // Sent after the finish event, so a milestone follows the level that reached it. It works from
  // the total of completed levels, not from this level's position.
  tracker_->TrackLevelReachedIfNecessary(totalCompletedCount);
}

// OnLevelRestart runs before the statistics are read, so the event reports the figures as they
// stand after it. Swapping the two calls would report them as they stood before.
void AnalyticsService::TrackRestart(const Gameplay::IGameModel& model) {
  const GameModelParamsProvider level(model);
  statsTracker_->OnLevelRestart();
  const CoreLevelStats stats = statsTracker_->CoreStats();
  tracker_->NewEvent(AnalyticEvents::Restart)
      .Add(level.LevelId())
      .Add(level.Position())
      .Add(level.Placement())
      .Add("time_spent", stats.TimeSpentInSeconds)
      .Add("hints_used", stats.HintsUsed)
      .Add(level.Moves())
      .Add(level.HasKey())
      .Add(level.LevelLabel())
      .Add(level.LevelMechanics())
      .Track();
}

void AnalyticsService::TrackHintUse(const Gameplay::IGameModel& model, Gameplay::HintType hintType) {
  const GameModelParamsProvider level(model);
  // Converted before the event is started: an unknown hint type throws here, with no event begun.
  const std::string type = AnalyticsExtensions::ToAnalytics(hintType);
  tracker_->HintUseEvent(level.LevelIdValue(), type)
      .Add(level.Position())
      .Add(level.Placement())
      .Add(level.Moves())
      .Add(level.HasKey())
      .Add(level.LevelLabel())
      .Add(level.LevelMechanics())
      .Track();
}

void AnalyticsService::TrackRateUsShow(std::int32_t iteration) {
  tracker_->NewEvent(AnalyticEvents::RateUsShow).Add(P::ITERATION, iteration).Track();
}

void AnalyticsService::TrackRateUsSend(std::int32_t iteration, std::int32_t stars) {
  tracker_->NewEvent(AnalyticEvents::RateUsSend).Add(P::ITERATION, iteration).Add(P::MARK, stars).Track();
}

// Updates the statistics and sends no event, so it can be called on each move.
void AnalyticsService::SetMovesCount(std::int32_t moves) { statsTracker_->SetMoves(moves); }

void AnalyticsService::TrackShopOpen() { tracker_->NewEvent(AnalyticEvents::ShopOpen).Track(); }

void AnalyticsService::TrackShopAddCoins(std::int32_t amount, AdCoinsPlacement placement) {
  // Same order as in the hint event: the text first, because the conversion can throw.
  const std::string where = AnalyticsExtensions::ToAnalytics(placement);
  tracker_->NewEvent(AnalyticEvents::ShopAddCoins).Add(P::VALUE, amount).Add("placement", where).Track();
}

// Both conversions can throw, so they come before the event. An item sold for neither coins nor an
// ad therefore sends nothing.
void AnalyticsService::TrackShopBuyProduct(const ShopItem& item) {
  const std::string type = AnalyticsExtensions::ToAnalytics(item.Category);
  const std::string priceType = AnalyticsExtensions::ToAnalyticsPriceType(item.Type);
  // An item without an offer reports a price of 0; one whose offer asks 250 reports 250.
  tracker_->NewEvent(AnalyticEvents::ShopBuyProduct)
      .Add(P::TYPE, type)
      .Add(P::PRODUCT_ID, item.SkinWalletKey)
      .Add(P::PRICE_TYPE, priceType)
      .Add(P::PRICE_VALUE, item.Offer ? item.Offer->Price.Amount : 0)
      .Track();
}

void AnalyticsService::TrackMoneyboxShow(std::int32_t coinsAmount, std::int32_t starsAmount,
                                         const Gameplay::IGameModel& model) {
  const GameModelParamsProvider level(model);
  tracker_->NewEvent(AnalyticEvents::MoneyboxShow)
      .Add(P::COINS, coinsAmount)
      .Add(P::STARS, starsAmount)
      .Add(level.Placement())
      .Add(level.LevelId())
      .Add(level.Position())
      .Track();
}

// The result amounts are reported as passed in; nothing here multiplies them. The factor is
// widened to double, so 2.5 stays exact while 1.1f arrives as about 1.10000002.
void AnalyticsService::TrackMoneyboxMultiplyTap(float multiplier, std::int32_t resultCoins, std::int32_t resultStars,
                                                const Gameplay::IGameModel& model) {
  const GameModelParamsProvider level(model);
  tracker_->NewEvent(AnalyticEvents::MoneyboxMultiplyTap)
      .Add(P::MULTIPLY_COEFF, static_cast<double>(multiplier))
      .Add(P::COINS, resultCoins)
      .Add(P::STARS, resultStars)
      .Add(level.Placement())
      .Add(level.LevelId())
      .Add(level.Position())
      .Track();
}

// Common body of the four safe events. boxValue is a pointer so that "no box" (null, parameter
// left out) differs from a box worth 0, which is still reported.
void AnalyticsService::TrackSafe(const AnalyticEvent& event, const SafeParamsProvider& safe,
                                 const GameModelParamsProvider& level, const std::int32_t* boxValue) {
  // Keeps hold of the builder so the optional box value can go in the middle: prize lists and box
  // count first, then the value, then the level parameters.
  TrackEventBuilder& builder =
      tracker_->NewEvent(event).Add(safe.PrizeNameList()).Add(safe.PrizeRewardedList()).Add(safe.BoxesOpen());
  if (boxValue) builder.Add(P::BOX_VALUE, *boxValue);
  builder.Add(level.Placement()).Add(level.LevelId()).Add(level.Position()).Track();
}

void AnalyticsService::TrackSafeShow(const SafeParamsProvider& safe, const GameModelParamsProvider& level) {
  TrackSafe(AnalyticEvents::SafeShow, safe, level, nullptr);
}

void AnalyticsService::TrackSafeOpenBox(std::int32_t boxValue, const SafeParamsProvider& safe,
                                        const GameModelParamsProvider& level) {
  // The address of a local parameter is fine here, because TrackSafe reads it before returning and
  // doesn't store it.
  TrackSafe(AnalyticEvents::SafeOpenBox, safe, level, &boxValue);
}

void AnalyticsService::TrackSafeAddKeys(const SafeParamsProvider& safe, const GameModelParamsProvider& level) {
  TrackSafe(AnalyticEvents::SafeAddKeys, safe, level, nullptr);
}

void AnalyticsService::TrackSafeFinish(const SafeParamsProvider& safe, const GameModelParamsProvider& level) {
  TrackSafe(AnalyticEvents::SafeFinish, safe, level, nullptr);
}

// The league is sent exactly as given, so the caller must pass the number meant for reports.
void AnalyticsService::TrackRatingShow(std::int32_t place, std::int32_t stars, std::int32_t analyticsLeague,
                                       std::int32_t timeLeft) {
  tracker_->NewEvent(AnalyticEvents::RatingShow)
      .Add(P::RATING_PLACE, place)
      .Add(P::STARS, stars)
      .Add(P::LEAGUE, analyticsLeague)
      .Add(P::TIME_LEFT, timeLeft)
      .Track();
}

void AnalyticsService::TrackRatingResultsShow(std::int32_t place, std::int32_t stars, std::int32_t analyticsLeague,
                                              LeagueChangeStatus status) {
  // A status without a text throws here, before the event is started.
  const std::string text = AnalyticsExtensions::ToAnalytics(status);
  tracker_->NewEvent(AnalyticEvents::RatingResultsShow)
      .Add(P::RATING_PLACE, place)
      .Add(P::STARS, stars)
      .Add(P::LEAGUE, analyticsLeague)
      .Add(P::STATUS, text)
      .Track();
}

}  // namespace BW::Analytics
