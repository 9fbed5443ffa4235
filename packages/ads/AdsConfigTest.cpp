/*
 * Checks the path from JSON text to a yes or no, then the single conditions. The fixture holds
 * hand-moved clocks and real session values; a test builds conditions from a record, moves time or
 * the session number, records shows, and asks whether a placement is allowed. Tables of cases
 * carry the edges: limits met exactly, bad fields, fallback text and unknown networks. Later tests
 * call the handlers and small rules directly, with fixed callbacks.
 */
#include <gtest/gtest.h>

#include "ads/AdsConfig.h"

namespace BW::Ads::Config {
namespace {

// Session values and an unscaled clock the test moves by hand.
struct ConditionsFixture {
  // Both times are declared before the session values that read them, so they are initialised
  // first. The lambdas capture this, so a fixture must stay where it was built and not be copied.
  double now = 1000;
  double real = 0;
  AdsSessionValues session{AdsClocks{[this] { return now; }, [this] { return real; }}};
  AdsConfig::Clock clock = [this] { return now; };

  std::vector<Conditions::Condition> Build(std::string_view text, std::vector<std::string>& errors,
                                           std::optional<AdsConfigOverrides> overrides = std::nullopt) {
    auto config = AdsConfig::Parse(text, "remote ads_config", errors);
    // Overrides go in before the conditions are made, since changing the config later would not
    // reach them. The config itself may end with this call; the session must not.
    if (overrides) config.ApplyOverrides(*overrides);
    return config.CreateShowInterstitialConditions(session, clock);
  }
  bool Allows(std::vector<Conditions::Condition>& tree, const std::string& placement) {
    // The trigger is recorded first, so the request being asked about is already in the trigger
    // count. The third-trigger case depends on this order.
    session.InterstitialTriggered(placement);
    return Conditions::CompositeAdCondition(tree).IsMet(placement);
  }
};

TEST(AdsConfig, ThePlacementRulesComeFromTheRecordAndTheDefaults) {
  std::vector<std::string> errors;
  auto config = AdsConfig::Parse(R"({"minimum_interval": 40, "minimum_rewarded_interval": 20,
      "placements": {"level_finish": {"custom_interval": 30}, "restart_use": {"ignore_interval": true, "show_every": 3},
                     "hint_bulb": {"custom_interval": 30, "custom_rewarded_interval": 10}}})",
                                 "remote ads_config", errors);
  EXPECT_TRUE(errors.empty());
  ConditionsFixture f;
  // Captures config by reference and builds a new tree at each call, so the change made to config
  // near the end of the test shows in the next result.
  auto cooldowns = [&](const std::string& placement) {
    std::vector<std::pair<Ad, float>> found;
    const auto tree = config.CreatePlacementConditions(f.session, f.clock);
    for (const auto& condition : *tree->GetConditions(placement)) {
      // The cast picks out the cooldowns and passes over the show-every rule. They are collected
      // in list order, interstitial before rewarded, which the expected pairs rely on.
      if (auto* cooldown = dynamic_cast<Conditions::CooldownAdCondition*>(condition.get())) {
        found.emplace_back(cooldown->Config().AfterAdType, cooldown->Config().Cooldown);
      }
    }
    return found;
  };
  using Pairs = std::vector<std::pair<Ad, float>>;
  // A custom interval alone also governs the wait after a rewarded ad, ahead of the default of 20.
  EXPECT_EQ(cooldowns("level_finish"), (Pairs{{Ad::Interstitial, 30}, {Ad::Rewarded, 30}}));
  EXPECT_EQ(cooldowns("hint_bulb"), (Pairs{{Ad::Interstitial, 30}, {Ad::Rewarded, 10}}));
  EXPECT_EQ(cooldowns("restart_use"), Pairs{}) << "ignore_interval leaves only the show-every rule";
  // This placement has no record, so both values come from the top-level defaults.
  EXPECT_EQ(cooldowns("shop_add_coins"), (Pairs{{Ad::Interstitial, 40}, {Ad::Rewarded, 20}}));
  config.defaultRewardedMinimumDelay.reset();
  // With the rewarded default gone, its wait falls back to the general 40.
  EXPECT_EQ(cooldowns("shop_add_coins"), (Pairs{{Ad::Interstitial, 40}, {Ad::Rewarded, 40}}));
}

TEST(AdsConfig, TheConditionTreeDecidesEachRequest) {
  struct Step {
    const char* placement;
    double advance;        // unscaled seconds before the request
    double sinceStart;     // real seconds since the session values' reset
    std::int32_t session;
    bool shownBefore;      // an interstitial showed just before this step
    bool allowed;
  };
  struct Case {
    const char* name;
    const char* config;
    std::vector<Step> steps;
  };
  // The cooldown case shows an ad at 1000 and asks at 1000, 1060 and 1060.1: gaps of 0 and 60 do
  // not exceed 60, 60.1 does. In the session case, session 1 is refused even after 500 seconds.
  // Session 2 is refused at 60 seconds, which would satisfy the 30 of the first session but not
  // its own 90, and passes at 95.
  const Case cases[] = {
      {"show_every 0 blocks its placement",
       R"({"placements": {"level_finish": {"show_every": 0}}})",
       {{"level_finish", 0, 100, 2, false, false}, {"restart_use", 0, 100, 2, false, true}}},
      {"the cooldown is strict",
       R"({"minimum_interval": 60})",
       {{"level_finish", 0, 100, 2, true, false}, {"level_finish", 60.0, 100, 2, false, false},
        {"level_finish", 0.1, 100, 2, false, true}}},
      {"first sessions and their seconds",
       R"({"skip": {"first_sessions": 1, "seconds_from_app_install": 30, "seconds_from_session_start": 90}})",
       {{"level_finish", 0, 500, 1, false, false}, {"level_finish", 0, 60, 2, false, false},
        {"level_finish", 0, 95, 2, false, true}}},
      {"the third trigger is the first to pass",
       R"({"skip": {"triggers_count": 3}})",
       {{"level_finish", 0, 0, 1, false, false}, {"level_finish", 0, 0, 1, false, false},
        {"level_finish", 0, 0, 1, false, true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each case keeps triggers, shows and clock readings from leaking into the
    // next one; steps within a case do build on each other.
    ConditionsFixture f;
    std::vector<std::string> errors;
    auto tree = f.Build(c.config, errors);
    EXPECT_TRUE(errors.empty());
    for (const auto& step : c.steps) {
      // The show is recorded before the clock moves, so advance is the time that has passed since
      // that show.
      if (step.shownBefore) f.session.InterstitialShown(step.placement);
      f.now += step.advance;
      f.real = step.sinceStart;
      f.session.SetSession(step.session);
      EXPECT_EQ(f.Allows(tree, step.placement), step.allowed) << step.placement << " at " << f.now;
    }
  }
}

TEST(AdsConfig, TheRemoteKeysOverrideTheRecord) {
  ConditionsFixture f;
  std::vector<std::string> errors;
  auto tree = f.Build(R"({"minimum_interval": 5, "skip": {"first_sessions": 0}})", errors,
                      AdsConfigOverrides{100, 50, 2, 0, 0});
  f.session.SetSession(2);
  EXPECT_FALSE(f.Allows(tree, "level_finish")) << "ads_skip_after_sessions 2 holds session 2 back";
  // Session 3 gives 3 - 1 = 2, which is no longer below 2, and with no ad shown yet the cooldowns
  // are met as well.
  f.session.SetSession(3);
  EXPECT_TRUE(f.Allows(tree, "level_finish"));
  f.session.RewardedAdShown("shop_add_coins");
  // The gap is 40, refused by the 50. Without the override the rewarded delay would be unset,
  // follow the record's 5 and let this through.
  f.now += 40;
  EXPECT_FALSE(f.Allows(tree, "level_finish")) << "ads_minimum_rewarded_interval 50, not the record's 5";
  // The gap is now 51, just over the limit.
  f.now += 11;
  EXPECT_TRUE(f.Allows(tree, "level_finish"));
  f.session.InterstitialShown("level_finish");
  // The last rewarded ad is 150 seconds back by now, so only the interstitial cooldown can refuse:
  // 99 is not more than 100.
  f.now += 99;
  EXPECT_FALSE(f.Allows(tree, "level_finish")) << "ads_minimum_interval 100";
}

TEST(AdsConfig, AMalformedRecordKeepsItsDefaultsAndNamesTheField) {
  struct Case {
    const char* name;
    const char* text;
    const char* fallback;
    const char* message;
    float minimumInterval;
    std::int32_t firstSessions;
  };
  // The first three cases pair a bad field with a good one, to show that the good one is still
  // read. The fourth cuts the text off, so the 12 comes from the fallback. In the last, the text
  // is valid JSON of the wrong kind and the fallback is not JSON, which leaves zeros.
  const Case cases[] = {
      {"a negative interval", R"({"minimum_interval": -5, "skip": {"first_sessions": 2}})", "{}",
       "field 'minimum_interval' must be a number of seconds, 0 or more", 0, 2},
      {"a text where a count belongs", R"({"minimum_interval": 7, "skip": {"first_sessions": "two"}})", "{}",
       "field 'skip.first_sessions'", 7, 0},
      {"a negative count", R"({"skip": {"triggers_count": -1, "first_sessions": 1}})", "{}",
       "field 'skip.triggers_count' must be 0 or more", 0, 1},
      {"not JSON: the default value", R"({"minimum_interval": )", R"({"minimum_interval": 12})",
       "remote ads_config: not valid JSON", 12, 0},
      {"neither parses: built-in defaults", "[1, 2]", "nope", "not a JSON object", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> errors;
    auto config = AdsConfig::ParseWithFallback(c.text, c.fallback, errors);
    EXPECT_EQ(config.defaultMinimumDelay, c.minimumInterval);
    EXPECT_EQ(config.defaultSkipConfig.firstSessionsCount, c.firstSessions);
    bool named = false;
    // One matching message anywhere in the list is enough, because a fallback adds messages of its
    // own.
    for (const auto& error : errors) named |= error.find(c.message) != std::string::npos;
    EXPECT_TRUE(named) << (errors.empty() ? "no message" : errors.front());
  }
}

}  // namespace
}  // namespace BW::Ads::Config

namespace BW::Ads::Conditions {
namespace {

// Always refuses double interstitials, answers the autoload question as told at construction,
// allows the rest and counts its Configure calls.
struct Refusing final : IAdsConditions {
  bool autoload;
  explicit Refusing(bool allowAutoload) : autoload(allowAutoload) {}
  bool CanShowInterstitial(const std::string&) override { return true; }
  bool CanShowDoubleInterstitial(const std::string&) override { return false; }
  bool CanShowAdUnit(const std::string&, const Tools::AdShowContext&) override { return true; }
  bool CanAutoloadAdUnit(const std::string&) override { return autoload; }
  void Configure() override { ++configured; }
  int configured = 0;
};

TEST(CompositeAdsConditions, EmptyAllowsEverythingAndOneRefusalAnswers) {
  CompositeAdsConditions conditions;
  // With no handler to refuse, each question is answered yes.
  EXPECT_TRUE(conditions.CanShowInterstitial("p"));
  EXPECT_TRUE(conditions.CanShowDoubleInterstitial("p"));
  EXPECT_TRUE(conditions.CanAutoloadAdUnit("u"));
  auto allowing = std::make_shared<Refusing>(true);
  auto refusing = std::make_shared<Refusing>(false);
  conditions.Add(allowing);
  conditions.Add(refusing);
  // One handler allows autoloading and the other does not; the single refusal decides.
  EXPECT_FALSE(conditions.CanAutoloadAdUnit("u"));
  EXPECT_FALSE(conditions.CanShowDoubleInterstitial("p"));
  conditions.Configure();
  EXPECT_EQ(allowing->configured + refusing->configured, 2);
  // Removing the one that refused autoloading turns the answer back to yes, which shows that the
  // right handler went.
  conditions.Remove(refusing);
  EXPECT_TRUE(conditions.CanAutoloadAdUnit("u"));
  PerPlacementConditions empty;
  EXPECT_TRUE(empty.IsMet("anything")) << "no entry and no default";
}

TEST(AdsConditions, TheSmallRulesCompareAsTheyShould) {
  // Time stands still at 0, which does no harm because no rule tested here reads a clock.
  AdsSessionValues session(AdsClocks{[] { return 0.0; }, [] { return 0.0; }});
  PlacementFilterCondition filter({"level_finish", "restart_use"});
  EXPECT_TRUE(filter.IsMet("restart_use"));
  EXPECT_FALSE(filter.IsMet("Restart_use"));
  // Two are required: after one show the count of 1 is too low, after the second it is met
  // exactly.
  InterstitialsSinceLastDoubleCondition since(2, session);
  session.InterstitialShown("a");
  EXPECT_FALSE(since.IsMet("a"));
  session.InterstitialShown("a");
  EXPECT_TRUE(since.IsMet("a"));
  using Op = IntAdConditionConfig::Operator;
  // Both operands are 3, the one kind of input that separates the strict operators from those that
  // include equality.
  for (auto [op, expected] : {std::pair{Op::Greater, false}, std::pair{Op::GreaterOrEqual, true},
                              std::pair{Op::Equal, true}, std::pair{Op::LessOrEqual, true}, std::pair{Op::Less, false}}) {
    IntAdCondition condition({[] { return 3; }, op, [] { return 3; }});
    EXPECT_EQ(condition.IsMet("p"), expected) << static_cast<int>(op);
  }
  // Building the condition with an operator outside the enumeration succeeds; the exception comes
  // only when it is tested.
  IntAdCondition broken({[] { return 3; }, static_cast<Op>(9), [] { return 3; }});
  EXPECT_THROW(broken.IsMet("p"), std::invalid_argument);
  Config::AdsConfig config;
  EXPECT_FALSE(CompositeAdCondition(config.CreateShowDoubleInterstitialConditions(session)).IsMet("level_finish"))
      << "no double record: never";
}

TEST(AdsConditions, ImpatientCampaignsWaitForMoreLevels) {
  struct Case {
    std::optional<std::string> network;
    std::int32_t completed;
    bool met;
  };
  // The regular requirement is 3 and the impatient one 9. "Fast Install Network" contains a listed
  // name, so 3 levels are too few and 9 just enough. "FASTINSTALL" lacks the rest of that name and
  // stays with the regular 3, as does an unknown network.
  const Case cases[] = {
      {std::nullopt, 3, true},         {std::nullopt, 2, false},       {"Organic", 3, true},
      {"Fast Install Network", 3, false}, {"fast install network", 9, true}, {"FASTINSTALL", 3, true},
  };
  for (const Case& c : cases) {
    ImpatientCampaignsMinLevelCondition condition(
        {3, 9, [&] { return c.completed; }, [&] { return c.network; }, {"install NETWORK", "tiktok"}});
    EXPECT_EQ(condition.IsMet("level_finish"), c.met) << c.network.value_or("none") << " " << c.completed;
  }
}

}  // namespace
}  // namespace BW::Ads::Conditions
