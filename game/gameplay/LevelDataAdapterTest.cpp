/*
 * Tests opening levels end to end: real progress, loop and loading services over in-memory
 * preferences, with key permission and random draws scripted. Opening wires them, so a test sets
 * the progress index or the scripted answers, calls Open and looks at the model, the saved
 * progress and the log. The cases cover looping and mirroring, key placement, skipping of broken
 * entries, debug levels and the loader's category check.
 */
#include "gameplay/LevelDataAdapter.h"

#include <gtest/gtest.h>

#include "core/PrefsSaveService.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferences.h"
#include "gameplay/GameplayTestFixture.h"
#include "gameplay/LevelsLoopInitializer.h"
#include "gameplay/LoadLevelService.h"
#include "gameplay/ProgressStorage.h"
#include "gameplay/UserProgressService.h"

namespace BW::Gameplay {
namespace {

// Answers each question with allow and records the level numbers passed to CanCreate, so a test
// can check both that it was asked and with which number.
struct FakeKeys final : Economy::IKeyAvailabilityService {
  bool allow = true;
  mutable std::vector<int> asked;
  bool CanCreate(int level) const override {
    asked.push_back(level);
    return allow;
  }
  bool IsUnlocked(int) const override { return allow; }
  void CollectKey(int) override {}
};

// The picture is turned into JSON text so that the loader parses it as it would a real file. Each
// level gets the id "id", whatever its asset name.
LevelAsset Asset(std::string name, const std::vector<std::string>& picture) {
  return {std::move(name), LevelToJson(LevelFromText(picture, "id")), {}};
}

// Three levels: a tile-free one, a hard one with a sticky tile, and a broken one; loop from 1.
struct Opening {
  // services holds a bare pointer to this loop, so it is declared first and thus destroyed after
  // the adapter and loader that received the services.
  engine::FrameLoop loop;
  std::shared_ptr<engine::MemoryPreferences> prefs = std::make_shared<engine::MemoryPreferences>();
  std::shared_ptr<Core::PrefsSaveService> save = std::make_shared<Core::PrefsSaveService>(prefs);
  std::shared_ptr<UserProgressService> progress =
      std::make_shared<UserProgressService>(std::make_shared<ProgressStorage>(save));
  std::shared_ptr<LoopLevelsService> loopService = std::make_shared<LoopLevelsService>(progress);
  std::shared_ptr<engine::ScriptedRandom> random = std::make_shared<engine::ScriptedRandom>();
  std::shared_ptr<FakeKeys> keys = std::make_shared<FakeKeys>();
  std::shared_ptr<LoadLevelService> loader;
  std::unique_ptr<LevelDataAdapter> adapter;

  explicit Opening(std::vector<LevelOrderSettings::LevelSettings> levels = DefaultLevels(), int loopOffset = 1) {
    auto config = std::make_shared<LevelsConfigList::LevelsConfig>(LevelsConfigId::Default,
                                                                    LevelOrderSettings(std::move(levels), loopOffset));
    GameModelServices services{random, &loop, std::make_shared<ServiceMenu::DebugOptions>()};
    loader = std::make_shared<LoadLevelService>(config, services, progress);
    LevelsLoopInitializer(loader, loopService, save).Initialize();
    adapter = std::make_unique<LevelDataAdapter>(loader, progress, loopService, keys, services);
  }
  // The entries' markers differ, so a test can tell from the marker which entry was loaded. The T
  // tile in the second keeps the loop from mirroring it.
  static std::vector<LevelOrderSettings::LevelSettings> DefaultLevels() {
    return {{Asset("plain.json", {"#####", "#..##", "#S..#", "#####"}), LevelMarker::None},
            {Asset("sticky.json", {"#####", "#..##", "#S.T#", "#####"}), LevelMarker::Hard},
            {Asset("third.json", {"#####", "#...#", "#S..#", "#####"}), LevelMarker::Bonus}};
  }
};

TEST(LevelDataAdapter, OpensTheCurrentLevelThroughTheLoop) {
  Opening o;
  o.keys->allow = false;
  Testing::ScopedDevLogCapture log;
  auto first = o.adapter->Open(LevelCategory::Regular);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->LevelIndex(), 0);
  EXPECT_EQ(first->LevelNumber(), 1);
  EXPECT_EQ(first->InitData().LevelMarker, LevelMarker::None);
  EXPECT_EQ(first->Level().StartPosition, (GridVector{1, 1}));
  EXPECT_EQ(first, o.adapter->LastLoadedGameModel());
  EXPECT_EQ(first->ResultType(), GameResultType::None);
  EXPECT_TRUE(log.Contains("Level|Load 0: plain.json"));

  // Index 3 is past the end: the first pass of the loop replays entry 1, which has a tile, unmirrored.
  o.progress->DebugSetCurrentProgressData(3);
  auto looped = o.adapter->Open(LevelCategory::Regular);
  EXPECT_EQ(looped->LevelIndex(), 3);
  // The level number goes on counting, 4 for index 3, while the content is that of entry 1.
  EXPECT_EQ(looped->LevelNumber(), 4);
  EXPECT_TRUE(looped->IsHardLevel());
  EXPECT_EQ(looped->Level().StartPosition, (GridVector{1, 1}));
  EXPECT_EQ(looped->StickyTiles()[0]->Position(), (GridVector{3, 1}));

  // Index 4: entry 2 has no tiles and is mirrored left to right; the start is recomputed.
  o.progress->DebugSetCurrentProgressData(4);
  auto mirrored = o.adapter->Open(LevelCategory::Regular);
  EXPECT_EQ(mirrored->Level().Id, "id");
  EXPECT_TRUE(mirrored->IsBonusLevel());
  EXPECT_EQ(mirrored->Level().Field.At(1, 1), FieldCell::Empty);
  EXPECT_EQ(mirrored->Level().Field.At(3, 2), FieldCell::Empty);
  // The start is the first floor cell in column order, not (3, 1), the mirror image of the old
  // one.
  EXPECT_EQ(mirrored->Level().StartPosition, (GridVector{1, 1}));
}

TEST(LevelDataAdapter, KeyGoesOnARandomEmptyCellOnlyWhenAllowed) {
  Opening o;
  o.keys->allow = false;
  auto none = o.adapter->Open(LevelCategory::Regular);
  EXPECT_FALSE(none->HasInitialKey());
  // Index 0 is asked about as level number 1.
  EXPECT_EQ(o.keys->asked, (std::vector<int>{1}));

  o.keys->allow = true;
  // Empty cells in row order: (2,1), (3,1), (1,2), (2,2); draws pick the third, then the first.
  o.random->QueueInt(2);
  o.random->QueueInt(0);
  auto a = o.adapter->Open(LevelCategory::Regular);
  auto b = o.adapter->Open(LevelCategory::Regular);
  // Both calls open the same index, yet each builds a model of its own with its own key.
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(a->KeyPosition(), (GridVector{1, 2}));
  EXPECT_EQ(b->KeyPosition(), (GridVector{2, 1}));
  // The draw's range is the number of Empty cells; the start (1, 1) is not among them.
  EXPECT_EQ(o.random->IntCalls()[0].max, 4);
}

TEST(LevelDataAdapter, NoKeyWithoutAnEmptyCell) {
  // With one level, 0 is the only loop offset in range.
  Opening o({{Asset("painted.json", {"####", "#S+#", "####"}), LevelMarker::None}}, 0);
  auto model = o.adapter->Open(LevelCategory::Regular);
  ASSERT_TRUE(model);
  EXPECT_FALSE(model->HasInitialKey());
  // Keys are allowed here, so it is the empty candidate list that stops PlaceKey, before any draw.
  EXPECT_TRUE(o.random->IntCalls().empty());
}

TEST(LevelDataAdapter, BrokenLevelIsNeverPlayedAndTheNextOneLoads) {
  auto levels = Opening::DefaultLevels();
  // A text that fails to parse and a file that could not be read end the same way: an error is
  // logged and the next entry is tried.
  levels[0].Asset.Text = R"({"field":[[0,0,0],[0,1],[0,0,0]]})";
  levels[1].Asset.ReadError = "Level \"sticky.json\": the file cannot be read";
  Opening o(levels);
  o.keys->allow = false;
  auto sink = std::make_shared<engine::CapturingLogSink>();
  engine::ScopedLogSink scoped(sink);
  auto model = o.adapter->Open(LevelCategory::Regular);
  ASSERT_TRUE(model);
  EXPECT_EQ(model->InitData().LevelMarker, LevelMarker::Bonus);  // the third entry
  // The player is on the third level now: a restart must not reopen it as the first again.
  EXPECT_EQ(model->LevelIndex(), 2);
  EXPECT_EQ(o.prefs->GetInt("com.bw.user_progress"), 2);
  o.progress->NotifyLevelCompleted(LevelCategory::Regular);
  EXPECT_EQ(o.prefs->GetInt("com.bw.user_progress"), 3);
  EXPECT_TRUE(sink->Contains("Level \"plain.json\": rows of \"field\" differ in length", engine::LogLevel::Error));
  EXPECT_TRUE(sink->Contains("Level \"sticky.json\": the file cannot be read", engine::LogLevel::Error));

  // o holds its own copy of levels, so this breaks the last entry just for the second Opening.
  // With no playable entry left Open returns null and nothing becomes the last model.
  levels[2].Asset.Text = "{}";
  Opening none(levels);
  EXPECT_EQ(none.adapter->Open(LevelCategory::Regular), nullptr);
  EXPECT_EQ(none.adapter->LastLoadedGameModel(), nullptr);
}

TEST(LevelDataAdapter, DebugOpenCopiesTheInitDataOfTheLastModel) {
  Opening o;
  // Debug_Open places a key as well, so keys are switched off for both opens.
  o.keys->allow = false;
  EXPECT_THROW(o.adapter->Debug_Open(LevelFromText({"####", "#S.#", "####"})), std::logic_error);
  o.progress->DebugSetCurrentProgressData(1);
  auto opened = o.adapter->Open(LevelCategory::Regular);
  auto debug = o.adapter->Debug_Open(LevelFromText({"####", "#S.#", "####"}, "debug"));
  EXPECT_EQ(debug->InitData(), opened->InitData());
  EXPECT_EQ(debug->LevelId(), "debug");
  EXPECT_EQ(o.adapter->LastLoadedGameModel(), debug);
}

TEST(LoadLevelService, AcceptsOnlyRegular) {
  Opening o;
  const auto other = static_cast<LevelCategory>(3);
  EXPECT_EQ(o.loader->GetTotalLevelsInCategory(LevelCategory::Regular), 3);
  EXPECT_EQ(o.loader->GetLoopOffset(LevelCategory::Regular), 1);
  // Each function names its own parameter in the error, which is why the two texts differ. Without
  // a throw, ADD_FAILURE fails the test.
  try {
    o.loader->LoadLevel(other, 0, {});
    ADD_FAILURE() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "levelCategory");
  }
  try {
    o.loader->GetLoopOffset(other);
    ADD_FAILURE() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "category");
  }
  EXPECT_THROW(o.loader->GetTotalLevelsInCategory(other), std::invalid_argument);
}

}  // namespace
}  // namespace BW::Gameplay
