/*
 * Carries a finished week from the rating engine to the player's wallets. The tracker stores the
 * results when the engine ends a league, the flow shows them in popups, the rewards service turns
 * them into gifts, and the tracker credits those. Payment goes through a stored record of final
 * wallet counts, which Init replays if it finds one. Init must therefore run before the flow, and
 * the tracker's part of it before the engine is launched. The last seen place and the analytics
 * properties follow the same engine on the side.
 */
#include "rating/OrvikRatingService.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/ISaveService.h"
#include "core/SaveKeys.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "utilities/logging/DevLog.h"

namespace BW::Rating {

using Core::RatingSaveKeys;
using Utilities::AppLogCategory;
using Utilities::DevLog;

namespace {

// Matching is exact, including case. An empty result leaves it to the caller to report the bad
// text with its place in the asset.
std::optional<GiftType> ParseGiftType(const std::string& text) {
  if (text == "Small") return GiftType::Small;
  if (text == "Medium") return GiftType::Medium;
  if (text == "Large") return GiftType::Large;
  return std::nullopt;
}

// An unknown type is reported and the gift stays Small, so its awards still count. A bad award is
// dropped alone and the rest of the gift is kept.
RatingGiftData ReadGift(engine::JsonReader& gift) {
  RatingGiftData data;
  const std::string type = gift.StringOr("GiftType", "Small");
  if (auto parsed = ParseGiftType(type)) {
    data.Type = *parsed;
  } else {
    gift.Fail("GiftType", "must be Small, Medium or Large, is '" + type + "'");
  }
  std::size_t index = 0;
  for (engine::JsonReader& award : gift.ObjectsOr("Awards")) {
    const std::string key = award.String("WalletKey");
    const std::int32_t amount = award.Int("Amount");
    if (key.empty() || amount <= 0) {
      gift.Fail("Awards[" + std::to_string(index) + "]", "needs a wallet key and an amount above 0; dropped");
    } else {
      data.Awards.push_back({key, amount});
    }
    // Counts dropped entries too, so the message gives the position in the asset: with entries 0
    // and 2 bad, it names Awards[0] and Awards[2].
    ++index;
  }
  return data;
}

// The stored payment: each wallet's count once the week's awards are paid.
struct PaymentTargets {
  std::vector<Economy::PaymentValue> Targets;
};

void to_json(nlohmann::json& json, const PaymentTargets& value) {
  json = nlohmann::json::object();
  // Created even when there are no targets, because from_json accepts nothing but an array here.
  json["Targets"] = nlohmann::json::array();
  // The amount is written as Count since it is the wallet's final count, not the sum added to it.
  // from_json must read the same names.
  for (const auto& t : value.Targets) json["Targets"].push_back({{"WalletKey", t.WalletKey}, {"Count", t.Amount}});
}

void from_json(const nlohmann::json& json, PaymentTargets& value) {
  const nlohmann::json& targets = engine::RecordMember(json, "Targets");
  if (!targets.is_array()) throw std::invalid_argument("member 'Targets' must be an array");
  for (const auto& t : targets) {
    Economy::PaymentValue v;
    engine::ReadMember(t, "WalletKey", v.WalletKey);
    engine::ReadMember(t, "Count", v.Amount);
    value.Targets.push_back(std::move(v));
  }
}

// Turns the lookup's exception into null, because the two callers answer a missing wallet
// differently: PayAndClear throws before paying, FinishPayment logs and keeps the record.
std::shared_ptr<Economy::IWallet> FindWallet(Economy::IWalletService& wallets, const std::string& key) {
  try {
    return wallets.GetByKey(key);
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace

RatingRewardsSettings RatingRewardsSettings::FromJson(const nlohmann::json& json, const std::string& source) {
  engine::JsonReader root(json, source);
  RatingRewardsSettings settings;
  for (engine::JsonReader& league : root.Objects("Leagues")) {
    LeagueRewardsData data;
    for (engine::JsonReader& place : league.ObjectsOr("Places")) data.Places.push_back(ReadGift(place));
    // A league without this entry keeps a default gift with no awards, which GetRewards later
    // drops. The same goes for Holding.
    if (auto first = league.ObjectOr("FirstOpen")) data.FirstOpen = ReadGift(*first);
    if (auto holding = league.ObjectOr("Holding")) data.Holding = ReadGift(*holding);
    settings.LeaguesRewards.push_back(std::move(data));
  }
  // A wrong count is only reported and the settings are still returned, so League() has to check
  // the id against the real size.
  if (settings.LeaguesRewards.size() != static_cast<std::size_t>(LeagueIds::Count)) {
    root.Fail("Leagues", "must list the rewards of the 6 leagues, lists " + std::to_string(settings.LeaguesRewards.size()));
  }
  root.LogErrors();
  return settings;
}

std::vector<RatingGiftData> RatingRewardResult::Gifts() const {
  std::vector<RatingGiftData> gifts;
  // Listed even when it has no awards, so the rewards popup still opens for such a place.
  if (Place) gifts.push_back(*Place);
  if (ChangeReward) gifts.push_back(*ChangeReward);
  return gifts;
}

// Scans in asset order, so the first of two entries with the same key wins.
const AwardViewData& AwardViewSettings::Get(std::string_view walletKey) const {
  for (const auto& view : awardViews) {
    if (view.WalletKey == walletKey) return view;
  }
  throw std::out_of_range("No award view for wallet key " + std::string(walletKey));
}

const GiftViewData& AwardViewSettings::Get(GiftType giftType) const {
  for (const auto& view : gifts) {
    if (view.Type == giftType) return view;
  }
  throw std::out_of_range("No gift view for gift type " + std::to_string(static_cast<int>(giftType)));
}

AwardViewSettings AwardViewSettings::FromJson(const nlohmann::json& json, const std::string& source) {
  engine::JsonReader root(json, source);
  AwardViewSettings settings;
  for (engine::JsonReader& view : root.Objects("awardViews")) {
    settings.awardViews.push_back({view.String("WalletKey"), view.String("Icon")});
  }
  for (engine::JsonReader& gift : root.Objects("gifts")) {
    GiftViewData data;
    const std::string type = gift.String("GiftType");
    if (auto parsed = ParseGiftType(type)) {
      data.Type = *parsed;
    } else {
      gift.Fail("GiftType", "must be Small, Medium or Large, is '" + type + "'");
    }
    data.Icon = gift.String("Icon");
    data.Prefab = gift.String("Prefab");
    settings.gifts.push_back(std::move(data));
  }
  root.LogErrors();
  return settings;
}

// Null means the id has no rewards, and callers must check for it. The pointer leads into
// settings_ and lives as long as this service.
const LeagueRewardsData* OrvikRewardsService::League(std::int32_t id) const {
  if (id < 0 || static_cast<std::size_t>(id) >= settings_.LeaguesRewards.size()) return nullptr;
  return &settings_.LeaguesRewards[id];
}

RatingRewardResult OrvikRewardsService::GetRewards(const LeagueResults& results) const {
  RatingRewardResult reward;
  if (const LeagueRewardsData* league = League(results.CompletedLeague)) {
    // Place is 1-based: with two gifts listed, place 1 takes entry 0, place 2 takes entry 1, and
    // places 0 and 3 get no gift.
    if (results.Place >= 1 && static_cast<std::size_t>(results.Place) <= league->Places.size()) {
      reward.Place = league->Places[results.Place - 1];
    }
  }
  auto change = GetLeagueChangeReward(results);
  // An empty league-change gift is dropped here, whereas an empty place gift is kept.
  if (change && !change->IsEmpty()) reward.ChangeReward = change;
  return reward;
}

// Entering a higher league for the first time gives that league's FirstOpen. Staying gives
// Holding, but only to a place without a gift of its own: with two gift places, place 80 gets it
// and place 2 does not. A demotion or a return to a league entered before gives nothing.
std::optional<RatingGiftData> OrvikRewardsService::GetLeagueChangeReward(const LeagueResults& results) const {
  if (results.NextLeague > results.CompletedLeague && results.NextLeagueFirstTime) {
    if (const LeagueRewardsData* next = League(results.NextLeague)) return next->FirstOpen;
    return std::nullopt;
  }
  if (results.NextLeague == results.CompletedLeague) {
    const LeagueRewardsData* league = League(results.CompletedLeague);
    if (league != nullptr && (results.Place < 1 || static_cast<std::size_t>(results.Place) > league->Places.size())) {
      return league->Holding;
    }
  }
  return std::nullopt;
}

// The stored results are read before the payment is finished, because finishing clears them in
// memory as well; read afterwards or not cleared, a paid week would be shown again.
void RatingResultsTracker::Init() {
  const LeagueResults stored = save_.LoadJson<LeagueResults>(RatingSaveKeys::RATING_RESULTS_DATA);
  unseen_.reset();
  // A stored record equal to the default one counts as no results.
  if (save_.HasKey(RatingSaveKeys::RATING_RESULTS_DATA) && !(stored == LeagueResults{})) unseen_ = stored;
  if (save_.HasKey(RatingSaveKeys::RATING_REWARDS_PAYMENT)) {
    DevLog::Warn(AppLogCategory::Rating, "A week's payment was interrupted; it is finished now");
    FinishPayment();
  }
  // Connected last, so a week that ends from here on is kept after the old payment's clean-up and
  // not wiped by it.
  leagueEnded_ = rating_.OnLeagueEnded.Connect([this](const LeagueResults& results) { OnLeagueEnded(results); });
}

// A newer week replaces one not yet shown, both in memory and in the store. Saving comes before
// the signal, so listeners find the results already stored.
void RatingResultsTracker::OnLeagueEnded(const LeagueResults& results) {
  unseen_ = results;
  save_.SaveJson(RatingSaveKeys::RATING_RESULTS_DATA, results);
  ResultsReceived.Raise();
}

void RatingResultsTracker::ClearResults() {
  unseen_.reset();
  save_.RemoveKey(RatingSaveKeys::RATING_RESULTS_DATA);
}

// Folds the awards into one target per wallet: with 40 coins held, awards of 300 and 500 coins
// become a single target of 840. An empty list is fine; it stores an empty record and just clears
// the results.
void RatingResultsTracker::PayAndClear(const std::vector<Economy::PaymentValue>& awards) {
  PaymentTargets payment;
  for (const auto& award : awards) {
    auto target = std::find_if(payment.Targets.begin(), payment.Targets.end(),
                               [&](const Economy::PaymentValue& t) { return t.WalletKey == award.WalletKey; });
    if (target == payment.Targets.end()) {
      auto wallet = FindWallet(*wallets_, award.WalletKey);
      if (!wallet) {
        throw std::runtime_error("Award wallet '" + award.WalletKey + "' is not registered; no award is paid");
      }
      // Starts from what the wallet holds now; this award and later ones for the same key are
      // added on top.
      payment.Targets.push_back({award.WalletKey, wallet->Count()});
      // push_back may move the elements, so the iterator found before it can no longer be used.
      target = payment.Targets.end() - 1;
    }
    target->Amount = SaturatingAdd(target->Amount, award.Amount);
  }
  // The turning point of the payment. A kill before this write leaves the results unpaid and still
  // to be shown; after it, the next Init finishes the crediting without showing them.
  if (!save_.SaveJson(RatingSaveKeys::RATING_REWARDS_PAYMENT, payment)) {
    throw std::runtime_error("The week's payment could not be stored; no award is paid");
  }
  FinishPayment();
}

// Reads the targets back from the store, so a fresh payment and one resumed by Init run through
// the same steps.
void RatingResultsTracker::FinishPayment() {
  const auto payment = save_.LoadJson<PaymentTargets>(RatingSaveKeys::RATING_REWARDS_PAYMENT);
  for (const auto& target : payment.Targets) {
    auto wallet = FindWallet(*wallets_, target.WalletKey);
    if (!wallet) {
      engine::LogError("Award wallet '" + target.WalletKey + "' is not registered; the payment waits");
      // Both the record and the results stay stored, so a later Init tries again.
      return;
    }
    // Setting the target, not adding, is what makes a repeat after a kill harmless.
    if (wallet->Count() != target.Amount) wallet->Set(target.Amount);
  }
  // The results go first and the record last. A kill between the two leaves the record, and the
  // next start repeats harmless steps. In the other order it would leave results without a record,
  // and the week would be paid again.
  ClearResults();
  save_.RemoveKey(RatingSaveKeys::RATING_REWARDS_PAYMENT);
}

// The engine may or may not be ready by the time this is called, so both cases end in one first
// refresh. The connection drops itself after its first signal.
void LastSeenPlaceTracker::Initialize() {
  if (rating_.IsInitialized()) {
    RefreshLastSeenPlace();
  } else {
    initialized_ = rating_.OnInitialized.Connect([this] {
      initialized_.Disconnect();
      RefreshLastSeenPlace();
    });
  }
  restarted_ = rating_.OnAllLeaguesRestarted.Connect([this] { RefreshLastSeenPlace(); });
}

// 0 means the player has no league or no row in it; otherwise row i gives place i + 1.
void LastSeenPlaceTracker::RefreshLastSeenPlace() {
  LastSeenPlace = 0;
  if (ILeagueDynamicDataRead* league = rating_.GetPlayerLeague()) {
    const auto& sorted = league->UpdateMembersPosition();
    for (std::size_t i = 0; i < sorted.size(); ++i) {
      if (sorted[i].IsPlayer()) {
        LastSeenPlace = static_cast<std::int32_t>(i) + 1;
        break;
      }
    }
  }
  DevLog::Info(AppLogCategory::Rating, "Refresh LastSeenPlace: " + std::to_string(LastSeenPlace));
}

void RatingAnalyticsService::Initialize() {
  league_ = observer_.PlayerLeague().Subscribe([this](const std::int32_t& league) {
    // Widened to 64 bits before adding 1, so the largest 32-bit value cannot overflow. League 0 is
    // sent as "1".
    if (set_) set_("league", std::to_string(static_cast<std::int64_t>(league) + 1));
  });
  rank_ = observer_.LastTimeSortedPlayerRank().Subscribe([this](const std::int32_t& rank) {
    // The observer's starting rank of -1 comes out as "0", which no real place uses.
    if (set_) set_("rating_place", std::to_string(static_cast<std::int64_t>(rank) + 1));
  });
}

// Apart from the popup opener, the collaborators are held by reference and must outlive this
// object.
OrvikRatingService::OrvikRatingService(IRatingService& rating, RatingResultsTracker& tracker, PopupOpener popups,
                                       OrvikRewardsService& rewards, RatingAnalyticsService& analytics,
                                       LastSeenPlaceTracker& lastSeen, bool isEnabled)
    : rating_(rating),
      tracker_(tracker),
      popups_(std::move(popups)),
      rewards_(rewards),
      analytics_(analytics),
      lastSeen_(lastSeen),
      enabled_(isEnabled) {}

// The tracker comes before Launch so that it is already listening when the engine starts. These
// steps run for a disabled league too; only the unlocked state differs.
void OrvikRatingService::Init() {
  DevLog::Info(AppLogCategory::Rating, std::string("Init. Enabled: ") + (enabled_ ? "True" : "False"));
  tracker_.Init();
  rating_.Launch();
  rating_.SetUnlocked(enabled_);
  analytics_.Initialize();
  lastSeen_.Initialize();
}

// With the league disabled, stored results are dropped without a popup or a payment.
engine::Task<> OrvikRatingService::ProcessOnStart() {
  if (enabled_) {
    engine::Task<> flow = ProcessRatingResults();
    co_await flow;
  } else if (tracker_.HasUnseenResults()) {
    DevLog::Info(AppLogCategory::Rating, "Disabled rating service, clearing unseen results");
    tracker_.ClearResults();
  }
}

void OrvikRatingService::NotifyLevelCompleted() {
  if (enabled_) rating_.NotifyLevelCompleted();
}

void OrvikRatingService::AddPlayerScore(std::int32_t score, bool recalculateLastSeenPlace) {
  if (!enabled_) return;
  rating_.AddPlayerScore(score);
  // Runs after the score is added, so the place found already reflects it.
  if (recalculateLastSeenPlace) lastSeen_.RefreshLastSeenPlace();
}

RatingRewardResult OrvikRatingService::GetPendingRewards() const {
  if (!tracker_.UnseenResults()) return {};
  return rewards_.GetRewards(*tracker_.UnseenResults());
}

// The flag and the shared task are set before RunFlow is called, because the flow starts running
// inside that call. A listener of ResultsShowStarted that calls back in here then joins this flow
// and does not open a second one.
engine::Task<> OrvikRatingService::ProcessRatingResults() {
  if (flowRunning_) return flowTask_;
  flowRunning_ = true;
  engine::TaskCompletionSource<> done;
  flowTask_ = done.Task();
  RunFlow(done).Forget();
  return flowTask_;
}

// Takes the completion source by value so that it lives in the coroutine for as long as the flow
// does. Every exception is caught and handed to the waiting callers, since the task of this
// coroutine itself is forgotten.
engine::Task<> OrvikRatingService::RunFlow(engine::TaskCompletionSource<> done) {
  std::exception_ptr error;
  try {
    engine::Task<> body = FlowBody();
    co_await body;
  } catch (...) {
    error = std::current_exception();
  }
  // Cleared before the task completes, so a caller resumed by the completion can start a new flow
  // at once, for example to retry a failed payment.
  flowRunning_ = false;
  if (error) {
    done.TrySetException(error);
  } else {
    done.TrySetResult();
  }
}

// The results stay in the tracker until the last popup has closed, so a kill while a popup is open
// shows the week again at the next start.
engine::Task<> OrvikRatingService::FlowBody() {
  if (!tracker_.HasUnseenResults()) co_return;
  ResultsShowStarted.Raise();
  engine::Task<> results = popups_("RatingResultsPopup");
  co_await results;
  const std::vector<RatingGiftData> gifts = GetPendingRewards().Gifts();
  if (!gifts.empty()) {
    engine::Task<> rewards = popups_("RatingRewardsPopup");
    co_await rewards;
    std::vector<Economy::PaymentValue> awards;
    for (const auto& gift : gifts) awards.insert(awards.end(), gift.Awards.begin(), gift.Awards.end());
    // If this throws, the results are kept, ResultsShowCompleted is not raised, and the error
    // reaches the callers through RunFlow.
    tracker_.PayAndClear(awards);
  } else {
    tracker_.ClearResults();
  }
  ResultsShowCompleted.Raise();
}

}  // namespace BW::Rating
