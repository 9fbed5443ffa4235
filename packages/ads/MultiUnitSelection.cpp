/*
 * Filters a group down to the units that are ready and permitted, then keeps the highest paying
 * one. Each selection starts a new competition, sends one or two groups through Enter in the order
 * its strategy needs, and asks GetWinner at the end. Whether the first group produced a winner
 * decides if the second is looked at, except when both are compared. The report is text gathered
 * along the way and logged only for verbose calls.
 */
#include "ads/MultiUnitSelection.h"

#include "ads/AdsDebug.h"

namespace BW::Ads::Tools {

// An ad without revenue ranks below one with any known revenue, even 0, and two ads without
// revenue are equal.
AdUnitRevenueCompetition::Ordering AdUnitRevenueCompetition::CompareRevenue(const AdDetails& a, const AdDetails& b) {
  if (!a.Revenue) return b.Revenue ? Ordering::Less : Ordering::Equal;
  if (!b.Revenue) return Ordering::Greater;
  if (EqualsIgnoreCase(a.RevenueCurrency, b.RevenueCurrency)) {
    if (*a.Revenue > *b.Revenue) return Ordering::Greater;
    if (*a.Revenue < *b.Revenue) return Ordering::Less;
    return Ordering::Equal;
  }
  AdsDebug::LogWarning("Can't compare " + InvariantNumber(*a.Revenue) + " " + a.RevenueCurrency + " to " +
                       InvariantNumber(*b.Revenue) + " " + b.RevenueCurrency + ": currencies don't match up.");
  // Amounts in different currencies are not converted. 0.02 USD against 0.01 EUR counts as a draw,
  // so the order of entry and replaceOnDraw decide, not the amounts.
  return Ordering::Equal;
}

void AdUnitRevenueCompetition::Contest(const std::shared_ptr<Providers::IFullscreenAdUnit>& candidate,
                                       std::string* report, bool replaceOnDraw) {
  if (candidate) {
    const bool ready = candidate->IsReady();
    Tools::AppendReport(report, "\tUnit " + candidate->AdUnitId() + " status=" + Providers::EnumName(candidate->Status()) +
                       " isReady=" + (ready ? "True" : "False"));
    if (ready) {
      const auto& details = candidate->LoadedAdDetails();
      const bool known = details && details->Revenue;
      Tools::AppendReport(report, " revenue=" + (known ? InvariantNumber(*details->Revenue) : std::string("unknown")) + " " +
                         (details ? details->RevenueCurrency : std::string()));
    }
    Tools::AppendReport(report, "\n");
  }
  // The default is taken before the readiness check, so it can be a unit that never becomes the
  // best one. A null candidate leaves it open for the next.
  if (!firstUnit_) firstUnit_ = candidate;
  // Without loaded details there is nothing to compare, so such a unit can only be returned as the
  // default.
  if (!candidate || !candidate->IsReady() || !candidate->LoadedAdDetails()) return;
  const AdDetails& details = *candidate->LoadedAdDetails();
  if (!best_) {
    // The pair holds its own copy of the details, so later candidates are measured against the
    // values seen at entry even if the unit's own details change.
    best_.emplace(candidate, details);
    return;
  }
  const Ordering order = CompareRevenue(details, best_->second);
  // With 0.03, 0.05 and 0.05 USD entered in that order, the second takes the lead and the third
  // replaces it only if replaceOnDraw is set.
  if (order == Ordering::Greater || (order == Ordering::Equal && replaceOnDraw)) best_.emplace(candidate, details);
}

std::shared_ptr<Providers::IFullscreenAdUnit> AdUnitRevenueCompetition::GetWinner(std::string* report) const {
  if (best_) {
    Tools::AppendReport(report, "The winner is " + best_->first->AdUnitId() + ".\n");
    return best_->first;
  }
  Tools::AppendReport(report, "No suitable unit was found. Using " + (firstUnit_ ? firstUnit_->AdUnitId() : std::string()) +
                     " as default.\n");
  // A unit returned here did not win, and HasWinner stays false for it. Callers have to expect
  // null when nothing was entered.
  return firstUnit_;
}

bool MultiUnitSelection::TestEnabled(const std::shared_ptr<Providers::IFullscreenAdUnit>& unit,
                                     const AdShowContext& context, std::string* report) {
  if (!unit) return false;
  // Readiness comes first, so the controller is asked only about units that could be shown now.
  if (!unit->IsReady()) {
    Tools::AppendReport(report, "\tUnit " + unit->AdUnitId() + " skipped - Ad unit is not ready.");
    return false;
  }
  auto [ok, reason] = adsController_.CanShowAdUnit(*unit, context);
  if (!ok) {
    Tools::AppendReport(report, "\tUnit " + unit->AdUnitId() + " skipped - " + reason);
    return false;
  }
  return true;
}

bool MultiUnitSelection::Enter(AdUnitRevenueCompetition& competition, const Units& units, const AdShowContext& context,
                               std::string* report, bool replaceOnDraw) {
  const bool hadWinner = competition.HasWinner();
  for (const auto& unit : units) {
    if (TestEnabled(unit, context, report)) competition.Contest(unit, report, replaceOnDraw);
  }
  // True only when this group turned a competition without a winner into one with a winner. A
  // ready unit without details does not count, so the caller still tries the other group, but that
  // unit may remain the default.
  return !hadWinner && competition.HasWinner();
}

std::shared_ptr<Providers::IFullscreenAdUnit> MultiUnitSelection::SelectMainWithPostbid(Ad type,
                                                                                        const AdShowContext& context,
                                                                                        bool verbose) {
  const auto strategy = postbidController_.GetPostbidStrategy(type);
  std::string text;
  // When not verbose, null is handed down through every step, so AppendReport has to accept it.
  std::string* report = verbose ? &text : nullptr;
  Tools::AppendReport(report, std::string("Selecting ad unit with highest revenue: (postbid strategy = ") + EnumName(strategy) + ")\n");
  const Units mains = adsController_.Units().GetFullscreenAds(type, AdChannel::Main);
  const Units postbids = adsController_.Units().GetFullscreenAds(type, AdChannel::Postbid);
  AdUnitRevenueCompetition competition;
  switch (strategy) {
    case PostbidController::PostbidStrategy::Disable: Enter(competition, mains, context, report, false); break;
    case PostbidController::PostbidStrategy::Prioritize:
      // Any postbid winner shuts out the main units, whatever they would pay.
      if (Enter(competition, postbids, context, report, false)) {
        Tools::AppendReport(report, "Ignored main units.\n");
      } else {
        Enter(competition, mains, context, report, false);
      }
      break;
    case PostbidController::PostbidStrategy::Compare:
      Enter(competition, mains, context, report, false);
      // Postbids go second and win draws: a main unit and a postbid at 0.05 USD each give the
      // postbid, and so does a pair in different currencies. Among equal main units the first
      // stays ahead, while among equal postbids the last one wins.
      Enter(competition, postbids, context, report, true);
      break;
    case PostbidController::PostbidStrategy::Fallback:
      // The reverse of Prioritize: a main unit at 0.01 wins over a postbid at 0.50, because the
      // postbids are never entered.
      if (Enter(competition, mains, context, report, false)) {
        Tools::AppendReport(report, "Ignored postbid units.\n");
      } else {
        Enter(competition, postbids, context, report, false);
      }
      break;
  }
  // GetWinner adds its own line to the report, so it has to run before the text is logged.
  auto winner = competition.GetWinner(report);
  if (verbose) AdsDebug::Log(text);
  return winner;
}

std::shared_ptr<Providers::IFullscreenAdUnit> MultiUnitSelection::Select(Ad type, AdChannel channel,
                                                                         const AdShowContext& context, bool verbose) {
  std::string text;
  std::string* report = verbose ? &text : nullptr;
  Tools::AppendReport(report, "Selecting ad unit with highest revenue:\n");
  AdUnitRevenueCompetition competition;
  // Draws keep the earlier unit, so the group's order settles equal prices.
  Enter(competition, adsController_.Units().GetFullscreenAds(type, channel), context, report, false);
  auto winner = competition.GetWinner(report);
  if (verbose) AdsDebug::Log(text);
  return winner;
}

// Applies the same two tests as TestEnabled but stops at the first match and ignores revenue.
// While the units' states stay the same, true means that Select would return a unit, even one
// without details.
bool MultiUnitSelection::IsReady(Ad type, AdChannel channel, const AdShowContext& context) {
  for (const auto& unit : adsController_.Units().GetFullscreenAds(type, channel)) {
    if (unit->IsReady() && adsController_.CanShowAdUnit(*unit, context).first) return true;
  }
  return false;
}

// Readiness is left out, so empty and loading units are included. The group's order is kept, and
// the list is empty when the controller permits none.
std::vector<std::shared_ptr<Providers::IFullscreenAdUnit>> MultiUnitSelection::GetPermittedUnits(
    Ad type, AdChannel channel, const AdShowContext& context) {
  Units permitted;
  for (const auto& unit : adsController_.Units().GetFullscreenAds(type, channel)) {
    if (adsController_.CanShowAdUnit(*unit, context).first) permitted.push_back(unit);
  }
  return permitted;
}

}  // namespace BW::Ads::Tools
