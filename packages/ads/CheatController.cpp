/*
 * Turns one line of text into an action on an ad unit. Handle splits the line into words, looks
 * the first one up in the command table built by the constructor, and passes the rest to the
 * matching handler. The handlers find their unit through FindAdUnit and throw on arguments they
 * can't use; Handle turns that into a log entry and a false result.
 */
#include "ads/CheatController.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

#include "ads/AdsDebug.h"

namespace BW::Ads {

using Tools::AdsDebug;
using Tools::EqualsIgnoreCase;

namespace {

const std::string& Argument(const std::vector<std::string>& args, std::size_t index, const char* name) {
  if (index >= args.size()) throw std::invalid_argument(std::string("Missing argument: ") + name);
  return args[index];
}

// Accepts a word only if it is a finite number from end to end. from_chars stops at the first
// character it can't use, so "0.5x" gives 0.5 with end on the x and is refused; "inf" parses and
// falls to the isfinite test.
double ParseNumber(const std::string& word) {
  double value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (word.empty() || error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
    throw std::invalid_argument("Not a number: \"" + word + "\"");
  }
  return value;
}

// Yields at least one word, so the caller may take front(): blank input gives one empty word.
// Inside the trimmed text each single space separates, so two spaces in a row give an empty word
// between them.
std::vector<std::string> SplitAtSpaces(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {""};
  text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  std::vector<std::string> words;
  for (std::size_t start = 0;;) {
    const auto space = text.find(' ', start);
    // On the last word space is npos; npos - start still covers what is left, and substr cuts the
    // length at the end of the text.
    words.emplace_back(text.substr(start, space - start));
    if (space == std::string_view::npos) return words;
    start = space + 1;
  }
}

}  // namespace

// The lambdas take the controller as a parameter instead of capturing this, so the table holds no
// pointer back to its owner.
CheatController::CheatController(const AdUnits& units) : units_(units) {
  commands_ = {
      {{"burn"}, "<ad-unit-id> - Unload loaded ad from ad unit.",
       [](CheatController& self, const std::vector<std::string>& args) { return self.Burn(args); }},
      {{"set-price-floor", "set-cpi", "cpi"}, "<ad-unit-id> <price-floor> - Override current floor for postbid unit.",
       [](CheatController& self, const std::vector<std::string>& args) { return self.SetPriceFloor(args); }},
      {{"simulate-load-failure", "load-fail", "fail"},
       "<ad-unit-id> [failure] - Raise an artificial loading failure. Failure: no-fill | no-connection | ???",
       [](CheatController& self, const std::vector<std::string>& args) { return self.SimulateLoadFailure(args); }},
      {{"help"}, "Print this message.",
       [](CheatController& self, const std::vector<std::string>&) { return self.Help(); }},
  };
}

bool CheatController::Handle(std::string_view text) {
  auto words = SplitAtSpaces(text);
  // Copied, since the erase below shifts the first argument into this slot.
  const std::string command = words.front();
  words.erase(words.begin());
  for (auto& code : commands_) {
    for (const auto& name : code.Names) {
      if (!EqualsIgnoreCase(name, command)) continue;
      try {
        return code.Handle(*this, words);
      } catch (const std::exception& error) {
        AdsDebug::LogException(error);
        return false;
      }
    }
  }
  return false;
}

AdUnits::UnitPtr CheatController::FindAdUnit(const std::string& word) const {
  struct Alias {
    const char* longName;
    const char* shortName;
    Ad type;
    AdChannel channel;
  };
  static constexpr Alias kAliases[] = {
      {"main-rewarded", "mr", Ad::Rewarded, AdChannel::Main},
      {"reserve-rewarded", "rr", Ad::Rewarded, AdChannel::Reserve},
      {"postbid-rewarded", "pr", Ad::Rewarded, AdChannel::Postbid},
      {"main-interstitial", "mi", Ad::Interstitial, AdChannel::Main},
      {"reserve-interstitial", "ri", Ad::Interstitial, AdChannel::Reserve},
      {"postbid-interstitial", "pi", Ad::Interstitial, AdChannel::Postbid},
      {"second-interstitial", "si", Ad::Interstitial, AdChannel::SecondInter},
      {"banner", "b", Ad::Banner, AdChannel::Main},
  };
  for (const auto& alias : kAliases) {
    if (!EqualsIgnoreCase(word, alias.longName) && !EqualsIgnoreCase(word, alias.shortName)) continue;
    const auto group = units_.Get(alias.type, alias.channel);
    // An alias whose group is empty falls through to the id lookup, so a unit whose id equals that
    // alias can still be reached.
    if (!group.empty()) return group.front();
  }
  return units_.FindUnit(word);
}

bool CheatController::Burn(const std::vector<std::string>& args) {
  const auto unit = FindAdUnit(Argument(args, 0, "ad-unit-id"));
  return unit && unit->Burn();
}

bool CheatController::SetPriceFloor(const std::vector<std::string>& args) {
  const auto unit = FindAdUnit(Argument(args, 0, "ad-unit-id"));
  // Parsed before the unit is tested: a bad number throws even for an unknown unit, while an
  // unknown unit with a good number just returns false.
  const double floor = ParseNumber(Argument(args, 1, "price-floor"));
  return unit && unit->SetPriceFloor(floor);
}

bool CheatController::SimulateLoadFailure(const std::vector<std::string>& args) {
  const auto& id = Argument(args, 0, "ad-unit-id");
  const auto unit = FindAdUnit(id);
  if (!unit) throw std::invalid_argument("No ad unit \"" + id + "\"");
  // Compared case-sensitively, unlike command names; a missing or different word keeps NotReady.
  const std::string kind = args.size() > 1 ? args[1] : "";
  AdFailure failure = AdFailure::NotReady();
  if (kind == "no-fill") {
    failure = AdFailure::FromLoadError(204, AdFailureReason::NotReady);
  } else if (kind == "no-connection") {
    failure = AdFailure::FromLoadError(-1009, AdFailureReason::NotReady);
  }
  // The controller hears it as it hears a real failed load.
  unit->LoadFailed.Raise(*unit, failure);
  return true;
}

bool CheatController::Help() {
  std::string text;
  for (const auto& code : commands_) {
    if (!text.empty()) text += "\n\n";
    for (std::size_t i = 0; i < code.Names.size(); ++i) text += (i ? ", " : "") + code.Names[i];
    text += "\n\t" + code.Help;
  }
  AdsDebug::Log(text);
  return true;
}

}  // namespace BW::Ads
