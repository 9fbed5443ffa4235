/*
 * Runs a safe visit on one shared SafeState. Show fills the prizes through the generator and the
 * validator, OpenCell turns a key and a drawn place into a hit on that place's counter wallet, and
 * Close pays the ready places. The hits live in the wallets, while the opened cells, the prizes
 * and the dirty flag live in the state, so the two have to change together. ProcessOnStart comes
 * first, as it loads the state and settles a visit left dirty.
 */
#include "economy/safe/SafeService.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "economy/wallets/WalletService.h"
#include "utilities/logging/DevLog.h"

namespace BW::Economy {
namespace {

void Info(std::string_view message) { Utilities::DevLog::Info(Utilities::AppLogCategory::Safe, message); }
void Error(std::string_view message) { Utilities::DevLog::Error(Utilities::AppLogCategory::Safe, message); }

std::string Join(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : ", ") + item;
  return out;
}

}  // namespace

std::array<SafeAwardValue, 3> SafeAwardGenerator::Generate(SafeState& state) {
  const std::vector<std::shared_ptr<IWallet>> counters = wallets_->SafeAwards();
  if (counters.size() != 3) throw std::out_of_range("SafeAwardGenerator: the safe has three places");
  std::array<SafeAwardValue, 3> places;
  // The first place draws before the second, and a scripted random source depends on that order.
  places[0] = SafeAwardValue::From(counters[0], FirstPlace(state));
  const auto& second = settings_->SecondPlaceAwards;
  // The list size is the upper end of the draw, and at() turns an index outside the list into an
  // exception.
  places[1] = SafeAwardValue::From(counters[1], second.at(static_cast<std::size_t>(random_->Range(0, static_cast<int>(second.size())))));
  places[2] = SafeAwardValue::From(counters[2], settings_->ThirdPlaceAward);
  std::vector<std::string> parts;
  for (const SafeAwardValue& place : places) parts.push_back(fmt::format("{0} x{1}", place.Award.WalletKey, place.Award.Amount));
  Info("[Gen] Awards > " + Join(parts));
  return places;
}

AwardData SafeAwardGenerator::FirstPlace(SafeState& state) {
  std::vector<AwardData> candidates;
  // The first safe has a single candidate and ignores ownership; later ones offer only skins not
  // yet bought.
  if (state.GeneratedOnce) {
    for (const AwardData& award : settings_->FirstPlaceSkinAwards)
      if (!IsBought(*wallets_, award.Award.WalletKey)) candidates.push_back(award);
  } else if (!settings_->FirstPlaceSkinAwards.empty()) {
    candidates.push_back(settings_->GetInitialFirstPlaceSkinAward());
  }
  if (candidates.empty()) {
    Info("[Gen] No skins available, generate extra award");
    state.ShownSkins.clear();
    return settings_->FirstPlaceExtraAward;
  }
  // Copied before the reset below can empty ShownSkins, so a new round still avoids the category
  // offered last.
  std::optional<std::string> last;
  if (!state.ShownSkins.empty()) {
    last = state.ShownSkins.back();
    Info("[Gen] Last shown skins: " + Join(state.ShownSkins));
  }
  auto shown = [&](const AwardData& a) {
    return std::find(state.ShownSkins.begin(), state.ShownSkins.end(), a.Award.WalletKey) != state.ShownSkins.end();
  };
  std::vector<AwardData> fresh;
  for (const AwardData& award : candidates)
    if (!shown(award)) fresh.push_back(award);
  if (fresh.empty()) {
    Info("[Gen] All skins are shown, reset");
    state.ShownSkins.clear();
    fresh = candidates;
  }
  if (last) {
    const ISkinCategory* lastCategory = skins_->FindCategory(*last);
    Info(fmt::format("[Gen] Last shown skin category: {0}",
                     lastCategory ? std::string(Utilities::EnumName(lastCategory->Id())) : std::string("none")));
    // With skins A and B in one category, C in another and A shown last, B and C are fresh and
    // only C remains here. If no fresh skin has another category, the list stays as it was, so
    // there is still something to draw from.
    std::vector<AwardData> other;
    for (const AwardData& award : fresh)
      if (skins_->FindCategory(award.Award.WalletKey) != lastCategory) other.push_back(award);
    if (!other.empty()) {
      Info("[Gen] Other category skins found");
      fresh = std::move(other);
    }
  }
  const AwardData chosen = fresh.at(static_cast<std::size_t>(random_->Range(0, static_cast<int>(fresh.size()))));
  std::vector<std::string> keys;
  for (const AwardData& award : fresh) keys.push_back(award.Award.WalletKey);
  Info("[Gen] Available: " + Join(keys) + " > " + chosen.Award.WalletKey);
  state.ShownSkins.push_back(chosen.Award.WalletKey);
  return chosen;
}

SafeService::SafeService(SafeOpenWeightsSettings weights, std::shared_ptr<Ads::IAdsService> ads,
                         std::shared_ptr<IWalletService> wallets, std::shared_ptr<SafeState> state,
                         std::shared_ptr<SafeAwardGenerator> generator, std::shared_ptr<KeyDeposit> deposit,
                         std::shared_ptr<engine::IRandom> random, std::shared_ptr<SafeAnalytics> analytics,
                         std::shared_ptr<SafeAwardsValidator> awardsValidator)
    : weights_(std::move(weights)), ads_(std::move(ads)), wallets_(std::move(wallets)), state_(std::move(state)),
      generator_(std::move(generator)), deposit_(std::move(deposit)), random_(std::move(random)),
      analytics_(std::move(analytics)), validator_(std::move(awardsValidator)) {}

void SafeService::ProcessOnStart() {
  // Validate shares the try with Load because it throws too, for a forbidden prize in first or
  // third place. Either failure resets the state and the start goes on.
  try {
    state_->Load();
    validator_->Validate(*state_);
  } catch (const std::exception& error) {
    state_->Reset(error.what());
  }
  if (!state_->IsDirty) return;
  Info("Safe is dirty on start, close");
  Close();
  // Close leaves the keys alone when no place is ready, so an interrupted visit needs its deposit
  // emptied here.
  deposit_->Clear();
  state_->Save();
}

void SafeService::Show() {
  Info("Show");
  // Prizes kept from a visit that closed with nothing ready are shown again, without a new draw.
  if (!state_->AwardValues) {
    state_->AwardValues = generator_->Generate(*state_);
    validator_->Validate(*state_);
    state_->Save();
    state_->GeneratedOnce = true;
  }
  analytics_->Show(*state_);
}

bool SafeService::IsCellOpened(int cellIndex) const {
  return std::find(state_->OpenedCells.begin(), state_->OpenedCells.end(), cellIndex) != state_->OpenedCells.end();
}

int SafeService::DrawPlace() {
  // Drawn before the phase is known, so each cell uses one value even when the outcome is already
  // fixed.
  const float value = random_->Value();
  const int opened = static_cast<int>(state_->OpenedCells.size());
  if (opened <= 2) {
    const int place = SafeOpenWeightsSettings::GetIndex(weights_.First3, value);
    Info(fmt::format("Open first3 {0:.2f} > [{1}]", value, place));
    return place;
  }
  // Counts what the unfinished places still need. With hits of 6, 1 and 1 they need 0, 2 and 2, so
  // missing is 4 and only places 1 and 2 are listed.
  std::vector<int> incomplete;
  int missing = 0;
  for (int i = 0; i < 3; ++i) {
    const int left = (*state_->AwardValues)[static_cast<std::size_t>(i)].LeftToCollect();
    if (left > 0) incomplete.push_back(i);
    missing += left;
  }
  // When the cells left equal the hits missing, no cell may be wasted any more, so the draw is
  // limited to unfinished places. With 8 cells open and 4 hits missing, 12 - 8 = 4 starts this
  // phase, and each further cell lowers both sides by one, so all three places end up ready.
  if (SafeState::ALL_CELLS_COUNT - opened == missing && !incomplete.empty()) {
    if (incomplete.size() == 1) {
      Info("Open last one");
      return incomplete.front();
    }
    // The weights choose a position in the list of unfinished places, not a place: position 0 of
    // {1, 2} is place 1. The cap keeps the position inside the list.
    const int index = std::min(SafeOpenWeightsSettings::GetIndex(weights_.Last, value), static_cast<int>(incomplete.size()) - 1);
    const int place = incomplete[static_cast<std::size_t>(index)];
    Info(fmt::format("Open last {0:.2f} > [{1}]", value, place));
    return place;
  }
  const int place = SafeOpenWeightsSettings::GetIndex(weights_.Random, value);
  Info(fmt::format("Open random {0:.2f} > [{1}]", value, place));
  return place;
}

const SafeAwardValue* SafeService::OpenCell(int cellIndex) {
  if (!state_->AwardValues || deposit_->IsEmpty() || cellIndex < 0 || cellIndex >= SafeState::ALL_CELLS_COUNT ||
      IsCellOpened(cellIndex)) {
    Error(fmt::format("Cell {0} cannot be opened: {1} keys, prizes {2}, opened {3}", cellIndex, deposit_->Count(),
                      state_->AwardValues ? "ready" : "missing", IsCellOpened(cellIndex)));
    return nullptr;
  }
  // Draw before the hit and the cell are recorded, since DrawPlace counts the state as it was
  // without this cell.
  const int place = std::clamp(DrawPlace(), 0, 2);
  SafeAwardValue& value = (*state_->AwardValues)[static_cast<std::size_t>(place)];
  value.PriceWallet->Add(1);
  deposit_->Remove();
  state_->OpenedCells.push_back(cellIndex);
  // Saved along with the opened cell, so a visit that never reaches Close is recognised at the
  // next start.
  state_->IsDirty = true;
  state_->Save();
  analytics_->TrackSafeOpenBox(*state_, value);
  // Points into the prizes held by the state, so it must not be kept past a Close that pays out
  // and resets them.
  return &value;
}

// Matches by address or by counter, so a copy of a place's value is found as well.
int SafeService::GetAwardIndex(const SafeAwardValue& value) const {
  if (!state_->AwardValues) return -1;
  for (std::size_t i = 0; i < 3; ++i)
    if (&(*state_->AwardValues)[i] == &value || (*state_->AwardValues)[i].PriceWallet == value.PriceWallet) return static_cast<int>(i);
  return -1;
}

bool SafeService::ShouldBeClosed() const {
  return static_cast<int>(state_->OpenedCells.size()) >= SafeState::ALL_CELLS_COUNT || GetReadyAwards().size() == 3;
}

std::vector<const SafeAwardValue*> SafeService::GetReadyAwards() const {
  std::vector<const SafeAwardValue*> ready;
  if (!state_->AwardValues) return ready;
  for (const SafeAwardValue& place : *state_->AwardValues)
    if (place.IsReadyToCollect()) ready.push_back(&place);
  return ready;
}

engine::Task<bool> SafeService::ShowRewardedForKeys() {
  analytics_->AddKeys(*state_);
  // The service may be destroyed while the ad plays. Only a weak reference and a separate hold on
  // the ads service cross the wait, and afterwards members are reached through the locked pointer
  // alone.
  std::weak_ptr<SafeService> self = weak_from_this();
  auto ads = ads_;
  const Ads::AdCallbackResult result = co_await ads->ShowRewardedVideo("add_keys");
  auto alive = self.lock();
  if (!alive || !result.Success) co_return false;
  alive->deposit_->Add(3);
  co_return true;
}

void SafeService::Close() {
  Info("Close");
  // Sent while the state still holds the prizes and cells, which are gone after a payout.
  analytics_->Finish(*state_);
  const std::vector<const SafeAwardValue*> ready = GetReadyAwards();
  if (!ready.empty()) {
    for (const SafeAwardValue* place : ready) {
      wallets_->GetByKey(place->Award.WalletKey)->Add(place->Award.Amount);
      Info(fmt::format("Apply reward {0} > {1} x{2}", place->PriceWallet->Key(), place->Award.WalletKey, place->Award.Amount));
    }
    Info("Clear");
    // Clears all the counters, also those of unready places: hits of 3, 2 and 1 pay the first
    // prize and drop the other three hits. The pointers in ready end with the reset below, so the
    // paying has to come first.
    for (const auto& counter : wallets_->SafeAwards()) counter->Clear();
    state_->AwardValues.reset();
    state_->OpenedCells.clear();
    deposit_->Clear();
  }
  state_->IsDirty = false;
  state_->Save();
}

}  // namespace BW::Economy
