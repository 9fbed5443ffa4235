/*
 * Checks the safe from its weights and prize draws to whole visits, restarts and broken settings.
 * Most tests use the Safe fixture, which builds the real services over a store that survives
 * Restart, with scripted random numbers and fake ads and analytics. Draws are queued in the order
 * the code consumes them: an integer for each of the first two prizes, then a float for each
 * opened cell. A wrong number or order of draws therefore shows up as a wrong prize or place.
 */
#include "economy/safe/SafeService.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ads/FakeAdsService.h"
#include "analytics/FakeAnalyticsService.h"
#include "core/SaveKeys.h"
#include "economy/EconomyTestSupport.h"
#include "economy/shop/ShopTestSupport.h"
#include "engine/core/Log.h"
#include "engine/random/ScriptedRandom.h"
#include "gameplay/GameModel.h"
#include "gameplay/LevelText.h"
#include "utilities/logging/ScopedLogRecording.h"

namespace BW::Economy {
namespace {

AwardData Prize(const std::string& key, std::int32_t amount, bool fallback = false) {
  AwardData award;
  award.Award = {key, amount};
  award.AllowAsFallback = fallback;
  return award;
}

// Skins A = ball_skin_2, B = ball_skin_3 (ball) and C = paint_skin_2 (paint).
std::shared_ptr<SafeAwardsSettings> SafePrizes() {
  auto settings = std::make_shared<SafeAwardsSettings>();
  settings->FirstPlaceSkinAwards = {Prize("ball_skin_2", 1), Prize("ball_skin_3", 1), Prize("paint_skin_2", 1)};
  settings->FirstPlaceExtraAward = Prize("coins", 500);
  settings->InitialFirstPlaceSkin = "ball_skin_3";
  // The index queued for the second draw picks from this list: 0 is direction_hint, 1 is coins and
  // 2 the forbidden x3_hint. Only direction_hint may serve as the fallback.
  settings->SecondPlaceAwards = {Prize("direction_hint", 2, true), Prize("coins", 200), Prize("x3_hint", 1)};
  settings->ThirdPlaceAward = Prize("coins", 50);
  return settings;
}

// A safe with its collaborators, all reachable by the tests. The store, prizes, random source,
// ads, analytics and level model last for the whole test, while Restart replaces the wallets,
// skins, deposit, state, generator and service.
struct Safe {
  Testing::StoreOnDisk store;
  std::shared_ptr<SafeAwardsSettings> prizes = SafePrizes();
  std::shared_ptr<engine::ScriptedRandom> random = std::make_shared<engine::ScriptedRandom>();
  std::shared_ptr<Ads::FakeAdsService> ads = std::make_shared<Ads::FakeAdsService>();
  std::shared_ptr<Analytics::FakeAnalyticsService> analytics = std::make_shared<Analytics::FakeAnalyticsService>();
  // Without a model SafeAnalytics sends nothing, and the event checks would find an empty list.
  std::shared_ptr<Gameplay::IGameModel> model = std::make_shared<Gameplay::GameModel>(
      Gameplay::LevelFromText({"#####", "#S..#", "#####"}, "safe"),
      Gameplay::GameModelInitData{4, Gameplay::LevelCategory::Regular, Gameplay::LevelMarker::None});
  std::shared_ptr<WalletService> wallets;
  std::shared_ptr<SkinService> skins;
  std::shared_ptr<KeyDeposit> deposit;
  std::shared_ptr<SafeState> state;
  std::shared_ptr<SafeAwardGenerator> generator;
  std::shared_ptr<SafeService> safe;

  Safe() { Restart(); }
  // New services over the same store, and the start-up step.
  void Restart(bool processOnStart = true) {
    safe.reset();
    auto save = store.Reopen();
    wallets = Testing::MakeWallets(save);
    skins = std::make_shared<SkinService>(Testing::ShopSkins(), nullptr, save, nullptr);
    deposit = std::make_shared<KeyDeposit>(wallets->GetByKey("keys"), true);
    state = std::make_shared<SafeState>(save, wallets, prizes);
    generator = std::make_shared<SafeAwardGenerator>(wallets, prizes, skins, random);
    safe = std::make_shared<SafeService>(
        SafeOpenWeightsSettings{}, ads, wallets, state, generator, deposit, random,
        std::make_shared<SafeAnalytics>(analytics, wallets, [m = model] { return m; }),
        std::make_shared<SafeAwardsValidator>(prizes));
    if (processOnStart) safe->ProcessOnStart();
  }
  std::int32_t Count(std::string_view key) { return wallets->GetByKey(key)->Count(); }
  // Needs prepared prizes, so call it only after Show or after loading a state that has them.
  std::vector<std::string> Prizes() const {
    std::vector<std::string> out;
    for (const auto& place : *safe->State().AwardValues) out.push_back(place.Award.ToString());
    return out;
  }
  // Opens the cells with these draws; the places hit, -1 for a refused cell.
  std::vector<int> Open(std::vector<int> cells, std::vector<float> values) {
    // All values are queued up front, and a refused cell takes none, so its value stays in the
    // queue for a later draw.
    for (float v : values) random->QueueFloat(v);
    std::vector<int> hit;
    for (int cell : cells) {
      const SafeAwardValue* place = safe->OpenCell(cell);
      hit.push_back(place ? safe->GetAwardIndex(*place) : -1);
    }
    return hit;
  }
  std::string Stored() const { return store.Save()->LoadString(Core::SaveKeys::SAFE_DATA, ""); }
};

// Checks the edges between weights. With Last at 0.45 and 0.55, a value of 0.45 still belongs to
// index 0 and 0.46 to index 1, while 1.0 stays on the last index. Weights that are all zero give
// index 0.
TEST(SafeOpenWeightsTest, GetIndexWalksTheWeightsInFloats) {
  const SafeOpenWeightsSettings w;
  struct Case {
    const std::vector<float>* weights;
    float value;
    int index;
  };
  const std::vector<Case> cases = {{&w.First3, 0.1f, 0}, {&w.First3, 0.2f, 0},  {&w.First3, 0.45f, 1}, {&w.First3, 0.9f, 2},
                                   {&w.First3, 0.95f, 2}, {&w.Last, 0.45f, 0},  {&w.Last, 0.46f, 1},   {&w.Last, 1.0f, 1},
                                   {&w.Random, 0.7f, 1},  {&w.Random, 0.0f, 0}};
  for (const Case& c : cases) EXPECT_EQ(SafeOpenWeightsSettings::GetIndex(*c.weights, c.value), c.index) << c.value;
  const std::vector<float> zeros{0, 0};
  EXPECT_EQ(SafeOpenWeightsSettings::GetIndex(zeros, 0.7f), 0);
}

// A short list is filled up with zeros and a long one is cut to three. The empty third list keeps
// the default Last weights and causes no warning, hence two log lines for three arguments.
TEST(SafeOpenWeightsTest, AListOfTheWrongSizeIsResizedWithAWarning) {
  Utilities::ScopedLogRecording log;
  const auto w = SafeOpenWeightsSettings::From({0.6f, 0.4f}, {1, 1, 1, 1}, {});
  EXPECT_EQ(w.First3, (std::vector<float>{0.6f, 0.4f, 0.0f}));
  EXPECT_EQ(w.Random.size(), 3u);
  EXPECT_EQ(w.Last, (std::vector<float>{0.45f, 0.55f}));
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].message, "Invalid First3 array size: 2. Expected: 3");
  EXPECT_EQ(log.Lines()[1].message, "Invalid Random array size: 4. Expected: 3");
}

TEST(SafeAwardGeneratorTest, FirstPlacesFollowTheDrawRules) {
  struct Case {
    const char* name;
    bool generatedBefore;
    std::vector<std::string> owned;
    std::vector<std::string> shown;
    // The index queued for the first place, or -1 when that place must not draw.
    int pick;
    std::string first;
    std::vector<std::string> shownAfter;
  };
  // In the second case the ball skin shown last leaves ball_skin_3 and paint_skin_2 fresh, and the
  // category rule keeps only the paint skin. In the third ball_skin_2 is the one skin not owned
  // and has been shown, so the list is reset and it is offered again, although its category is the
  // last one.
  const std::vector<Case> cases = {
      {"the very first safe, even owned", false, {"ball_skin_3"}, {}, 0, "ball_skin_3:1", {"ball_skin_3"}},
      {"another category than the last", true, {}, {"ball_skin_2"}, 0, "paint_skin_2:1", {"ball_skin_2", "paint_skin_2"}},
      {"all shown: reset", true, {"ball_skin_3", "paint_skin_2"}, {"ball_skin_2"}, 0, "ball_skin_2:1", {"ball_skin_2"}},
      {"all owned: the extra award, no draw", true, {"ball_skin_2", "ball_skin_3", "paint_skin_2"}, {"ball_skin_2"}, -1, "coins:500", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Safe s;
    for (const auto& key : c.owned) s.wallets->GetByKey(key)->Set(1);
    SafeState state;
    state.GeneratedOnce = c.generatedBefore;
    state.ShownSkins = c.shown;
    if (c.pick >= 0) s.random->QueueInt(c.pick);
    // The second place draws index 1, the 200 coins. In the case without a first draw this is the
    // only integer queued, so an extra draw by the first place would use it up.
    s.random->QueueInt(1);
    const auto places = s.generator->Generate(state);
    EXPECT_EQ(places[0].Award.ToString(), c.first);
    EXPECT_EQ(places[1].Award.ToString(), "coins:200");
    EXPECT_EQ(places[2].Award.ToString(), "coins:50");
    EXPECT_EQ(state.ShownSkins, c.shownAfter);
  }
}

// Plays all twelve cells of a visit, so that each drawing phase is reached, and then checks what
// closing pays and what it stores.
TEST(SafeServiceTest, AVisitDrawsEveryPhaseSpendsAKeyPerCellAndPaysOnClose) {
  Safe s;
  s.wallets->GetByKey("keys")->Set(12);
  // The very first safe has one candidate but still draws, so index 0 is queued for it before
  // index 1 picks the 200 coins.
  s.random->QueueInt(0);
  s.random->QueueInt(1);
  s.safe->Show();
  EXPECT_EQ(s.Prizes(), (std::vector<std::string>{"ball_skin_3:1", "coins:200", "coins:50"}));
  // Three first cells by First3, five by Random (three of them wasted on a ready place), and from
  // then on as many cells as missing hits: Last between the unfinished places, then the one left.
  EXPECT_EQ(s.Open({0, 1, 2}, {0.1f, 0.45f, 0.95f}), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(s.Open({3, 4, 5, 6, 7}, {0.1f, 0.1f, 0.1f, 0.1f, 0.1f}), (std::vector<int>{0, 0, 0, 0, 0}));
  // Eight cells are open with hits of 6, 1 and 1, so four cells are left for four missing hits.
  // The draw is now between places 1 and 2, and 0.1 takes the first of them.
  EXPECT_EQ(s.Open({8}, {0.1f}), std::vector<int>{1});
  EXPECT_EQ((std::vector<int>{s.Count("safe_award_1"), s.Count("safe_award_2"), s.Count("safe_award_3")}),
            (std::vector<int>{6, 2, 1}));
  // Nine cells are open and only the first place has its three hits, so neither closing condition
  // holds.
  EXPECT_FALSE(s.safe->ShouldBeClosed());
  // With places 1 and 2 unfinished, 0.9 takes the second of them and 0.2 the first, which
  // completes place 1. The last cell goes to place 2 whatever its value, here 0.0.
  EXPECT_EQ(s.Open({9, 10, 11}, {0.9f, 0.2f, 0.0f}), (std::vector<int>{2, 1, 2}));
  EXPECT_TRUE(s.safe->ShouldBeClosed());
  EXPECT_EQ(s.Count("keys"), 0);
  EXPECT_EQ(s.analytics->SafeEvents.front(), "safe_show");
  EXPECT_EQ(s.analytics->SafeEvents[1], "safe_open_box 1");
  EXPECT_EQ(s.analytics->SafeEvents[2], "safe_open_box 2");
  s.safe->Close();
  EXPECT_EQ(s.Count("ball_skin_3"), 1);
  // The 200 and 50 are the second and third prizes, added to the 100 coins held before.
  EXPECT_EQ(s.Count("coins"), 100 + 200 + 50);
  EXPECT_EQ(s.Count("safe_award_1") + s.Count("safe_award_2") + s.Count("safe_award_3"), 0);
  // The prizes and cells are gone, but the shown skin stays, so that the next safe can offer
  // another one.
  EXPECT_EQ(s.Stored(), R"({"OpenedCells":[],"Awards":null,"IsDirty":false,"ShownSkins":["ball_skin_3"]})");
}

// A refused cell must change nothing: neither the keys nor the hits move.
TEST(SafeServiceTest, ACellOpensOnlyWhileAKeyIsHeldAndOnlyOnce) {
  Safe s;
  s.wallets->GetByKey("keys")->Set(1);
  s.random->QueueInt(0);
  s.random->QueueInt(0);
  s.safe->Show();
  // The single key goes to the first cell, so the deposit is already empty for the second 4 and
  // for 5.
  EXPECT_EQ(s.Open({4, 4, 5}, {0.1f, 0.1f}), (std::vector<int>{0, -1, -1}));
  EXPECT_EQ(s.Count("keys"), 0);
  EXPECT_EQ(s.Count("safe_award_1"), 1);
  // With keys in hand again, only the range check can refuse -1 and 12, the indexes just outside
  // 0-11.
  s.wallets->GetByKey("keys")->Set(2);
  EXPECT_EQ(s.Open({-1, 12}, {}), (std::vector<int>{-1, -1}));
  EXPECT_EQ(s.Count("keys"), 2);
}

// One hit makes no place ready, so Close pays nothing and only takes the dirty mark off. The
// restart then finds a clean state and leaves the two remaining keys, the opened cell and the hit
// as they were.
TEST(SafeServiceTest, ClosingWithoutAReadyPrizeKeepsTheVisitAndTheKeysForNextTime) {
  Safe s;
  s.wallets->GetByKey("keys")->Set(3);
  s.random->QueueInt(0);
  s.random->QueueInt(0);
  s.safe->Show();
  s.Open({2}, {0.1f});
  s.safe->Close();
  s.Restart();
  EXPECT_EQ(s.Count("keys"), 2);
  EXPECT_EQ(s.safe->State().OpenedCells, std::vector<std::int32_t>{2});
  EXPECT_EQ(s.Count("safe_award_1"), 1);
  EXPECT_FALSE(s.safe->State().IsDirty);
}

// Restarts without closing, so the dirty mark saved by OpenCell is still set and the start closes
// the visit itself. Two hits are not enough for a payout, so the opened cells and hits remain, but
// the one key left is lost.
TEST(SafeServiceTest, AVisitKilledMidwayIsSettledAtTheNextStart) {
  Safe s;
  s.wallets->GetByKey("keys")->Set(3);
  s.random->QueueInt(0);
  s.random->QueueInt(0);
  s.safe->Show();
  s.Open({0, 7}, {0.1f, 0.1f});
  // Emptied so that only events sent by the restart are compared.
  s.analytics->SafeEvents.clear();
  s.Restart();
  EXPECT_EQ(s.analytics->SafeEvents, std::vector<std::string>{"safe_finish"});
  EXPECT_EQ(s.Count("keys"), 0) << "the deposit is emptied";
  EXPECT_EQ(s.Count("safe_award_1"), 2) << "an unready place keeps its hits";
  EXPECT_EQ(s.Count("ball_skin_3"), 0);
  EXPECT_FALSE(s.safe->State().IsDirty);
  EXPECT_EQ(s.safe->State().OpenedCells, (std::vector<std::int32_t>{0, 7}));
}

// Each stored text has one defect, and each must lead to the same result: no prizes, no opened
// cells, cleared hits, a log line naming SAFE_DATA and a safe that can be shown again.
TEST(SafeServiceTest, AStoredSafeThatCannotBeUsedIsResetKeepingTheShownSkinsAndTheStartNeverThrows) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"a prize no longer in the settings",
       R"({"OpenedCells":[1],"Awards":[{"WalletKey":"ball_skin_9","Amount":1},{"WalletKey":"coins","Amount":200},{"WalletKey":"coins","Amount":50}],"IsDirty":false,"ShownSkins":["ball_skin_2"]})"},
      {"a cell out of range",
       R"({"OpenedCells":[12],"Awards":[{"WalletKey":"ball_skin_2","Amount":1},{"WalletKey":"coins","Amount":200},{"WalletKey":"coins","Amount":50}],"IsDirty":false,"ShownSkins":["ball_skin_2"]})"},
      {"a repeated cell",
       R"({"OpenedCells":[3,3],"Awards":null,"IsDirty":false,"ShownSkins":["ball_skin_2"]})"},
      {"two prizes",
       R"({"OpenedCells":[],"Awards":[{"WalletKey":"ball_skin_2","Amount":1},{"WalletKey":"coins","Amount":200}],"IsDirty":false,"ShownSkins":["ball_skin_2"]})"},
      {"a forbidden first prize",
       R"({"OpenedCells":[],"Awards":[{"WalletKey":"x3_hint","Amount":1},{"WalletKey":"coins","Amount":200},{"WalletKey":"coins","Amount":50}],"IsDirty":false,"ShownSkins":["ball_skin_2"]})"},
      {"not JSON", R"({"OpenedCells":[)"},
  };
  for (const auto& [name, stored] : cases) {
    SCOPED_TRACE(name);
    Utilities::ScopedLogRecording log;
    Safe s;
    // Hits left from the stored visit must not count towards new prizes, so the reset has to clear
    // them too.
    s.wallets->GetByKey("safe_award_1")->Set(2);
    s.store.Save()->Save(Core::SaveKeys::SAFE_DATA, stored);
    ASSERT_NO_THROW(s.Restart());
    EXPECT_FALSE(s.safe->State().AwardValues.has_value());
    EXPECT_TRUE(s.safe->State().OpenedCells.empty());
    EXPECT_EQ(s.Count("safe_award_1"), 0);
    // Text that cannot be parsed gives no list of shown skins to keep, so that case is exempt.
    const bool keptSkins = std::string(name) == "not JSON" || s.safe->State().ShownSkins == std::vector<std::string>{"ball_skin_2"};
    EXPECT_TRUE(keptSkins);
    bool reported = false;
    for (const auto& line : log.Lines()) reported |= line.message.find("SAFE_DATA") != std::string::npos;
    EXPECT_TRUE(reported);
    // Index 0 fits a list of any length, so the draw works however many skins are on offer.
    s.random->QueueInt(0);
    s.random->QueueInt(0);
    s.safe->Show();
    EXPECT_TRUE(s.safe->State().AwardValues.has_value()) << "the next showing prepares new prizes";
  }
}

// The stored state is valid except for x3_hint in second place. Starting swaps the prize, while
// its two hits stay in safe_award_2, the counter the replacement takes over.
TEST(SafeServiceTest, AForbiddenSecondPrizeIsReplacedByTheFallbackKeepingItsHits) {
  Utilities::ScopedLogRecording log;
  Safe s;
  s.wallets->GetByKey("safe_award_2")->Set(2);
  s.store.Save()->Save(Core::SaveKeys::SAFE_DATA,
                       R"({"OpenedCells":[0,1],"Awards":[{"WalletKey":"ball_skin_2","Amount":1},{"WalletKey":"x3_hint","Amount":1},{"WalletKey":"coins","Amount":50}],"IsDirty":false,"ShownSkins":[]})");
  s.Restart();
  EXPECT_EQ(s.Prizes(), (std::vector<std::string>{"ball_skin_2:1", "direction_hint:2", "coins:50"}));
  EXPECT_EQ(s.Count("safe_award_2"), 2);
  bool said = false;
  for (const auto& line : log.Lines()) said |= line.message == "Award 'x3_hint:1' is forbidden, fallback to 'direction_hint:2'";
  EXPECT_TRUE(said);
}

// The request runs up to its wait for the ad, so the event is there before the outcome is known,
// and Finish then lets it complete. The total of 3 keys at the end shows that the skipped ad added
// none.
TEST(SafeServiceTest, KeysForAnAdArePaidOnlyWhenItSucceeds) {
  Safe s;
  auto failed = s.safe->ShowRewardedForKeys();
  EXPECT_EQ(s.analytics->SafeEvents, std::vector<std::string>{"safe_add_keys"}) << "sent when the ad is asked for";
  s.ads->Finish(Ads::AdCallbackResult::Failed(Ads::AdFailureReason::Skipped));
  EXPECT_FALSE(failed.Result());
  auto watched = s.safe->ShowRewardedForKeys();
  EXPECT_EQ(s.ads->Requests.back().placement, "add_keys");
  s.ads->Finish(Ads::AdCallbackResult::Completed());
  EXPECT_TRUE(watched.Result());
  EXPECT_EQ(s.Count("keys"), 3);
}

}  // namespace
}  // namespace BW::Economy

namespace BW::Economy {
namespace {

// Breaks four fields at once and expects each to be named in the log, with usable prizes left for
// all three places.
TEST(SafeAwardsSettingsTest, ABrokenFileIsNamedAndTheSafeCanStillBeFilled) {
  // The sink has to be in place before FromJson runs, as the errors are logged while reading.
  auto log = std::make_shared<engine::CapturingLogSink>();
  engine::ScopedLogSink scoped(log);
  const auto json = nlohmann::json::parse(R"({
    "FirstPlaceSkinAwards": [{"Award": {"WalletKey": "x3_hint", "Amount": 1}},
                             {"Award": {"WalletKey": "ball_skin_2", "Amount": 1}}],
    "InitialFirstPlaceSkin": "ball_skin_99",
    "SecondPlaceAwards": [{"Award": {"WalletKey": "coins", "Amount": "many"}}],
    "ThirdPlaceAward": {"Award": {"WalletKey": "x3_hint", "Amount": 1}}})");
  const SafeAwardsSettings settings = SafeAwardsSettings::FromJson(json, "safe_awards.json");
  for (const char* field : {"FirstPlaceSkinAwards[0].Award.WalletKey", "InitialFirstPlaceSkin",
                            "SecondPlaceAwards[0].Award.Amount", "ThirdPlaceAward"})
    EXPECT_TRUE(log->Contains(std::string("safe_awards.json: field '") + field)) << field;
  // The forbidden skin is dropped and the valid one kept. As the initial skin names none in the
  // list, the remaining skin takes its place.
  EXPECT_EQ(settings.FirstPlaceSkinAwards.size(), 1u);
  EXPECT_EQ(settings.GetInitialFirstPlaceSkinAward().Award.WalletKey, "ball_skin_2");
  // The only second prize has text for its amount, yet the second place still gets a fallback that
  // is allowed as one.
  EXPECT_TRUE(settings.GetFallbackAward(1).AllowAsFallback);
  // The first place has no fallback. This is the exception that reaches
  // SafeAwardsValidator::Validate when a first prize is forbidden.
  EXPECT_THROW(settings.GetFallbackAward(0), std::logic_error);
  EXPECT_EQ(settings.ThirdPlaceAward.Award.WalletKey, "coins");
}

}  // namespace
}  // namespace BW::Economy
