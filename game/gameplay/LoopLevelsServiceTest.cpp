/*
 * Checks the loop arithmetic and the completion count through the real progress, storage and save
 * services over in-memory preferences. Expectations look at the returned configuration, the stored
 * keys and the log lines, so a change to a key name or message text fails here as well.
 */
#include "gameplay/LoopLevelsService.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/PrefsSaveService.h"
#include "engine/prefs/MemoryPreferences.h"
#include "gameplay/GameplayTestFixture.h"
#include "gameplay/ProgressStorage.h"
#include "gameplay/UserProgressService.h"

namespace BW::Gameplay {
namespace {

// Members initialise in declaration order and each is built from the one before, so their order
// matters. The constructor body then registers Regular with the given total and offset.
struct LoopFixture {
  std::shared_ptr<engine::MemoryPreferences> prefs = std::make_shared<engine::MemoryPreferences>();
  std::shared_ptr<Core::PrefsSaveService> save = std::make_shared<Core::PrefsSaveService>(prefs);
  std::shared_ptr<UserProgressService> progress =
      std::make_shared<UserProgressService>(std::make_shared<ProgressStorage>(save));
  LoopLevelsService loop{progress};

  LoopFixture(int total, int offset) {
    loop.Add(LevelCategory::Regular, std::make_shared<CategoryLoopInfo>(
                                         total, offset, CategoryLoopInfo::PersistenceState(save, LevelCategory::Regular)));
  }
  // The default of -1 tells a key that was never written from a stored 0, which is a valid effect.
  int Stored(const char* key) const { return prefs->GetInt(key, -1); }
};

TEST(LevelsLoop, MapsIndicesToEntriesEffectsAndPasses) {
  struct Case {
    int total, offset, index;
    LevelConfiguration expected;
    int cycleStartStored;  // -1: not written
  };
  // Offset 4 leaves 6 levels to replay, so passes start at 10, 16, 22, 28 and 34. Offset 9 leaves
  // one, so each index from 10 on is a pass of its own: 13 is over 3, cycle 3, pass 4, and 4 % 4
  // brings back None.
  const std::vector<Case> cases = {
      {10, 4, 9, {9, LevelEffect::None, 0}, -1},
      {10, 4, 10, {4, LevelEffect::HorizontalFlip, 1}, 10},
      {10, 4, 15, {9, LevelEffect::HorizontalFlip, 1}, 10},
      {10, 4, 16, {4, LevelEffect::VerticalFlip, 2}, 16},
      {10, 4, 22, {4, LevelEffect::FullFlip, 3}, 22},
      {10, 4, 28, {4, LevelEffect::None, 4}, 28},
      {10, 4, 34, {4, LevelEffect::HorizontalFlip, 5}, 34},
      {10, 0, 25, {5, LevelEffect::VerticalFlip, 2}, 20},
      {10, 9, 10, {9, LevelEffect::HorizontalFlip, 1}, 10},
      {10, 9, 11, {9, LevelEffect::VerticalFlip, 2}, 11},
      {10, 9, 13, {9, LevelEffect::None, 4}, 13},
  };
  for (const Case& c : cases) {
    // A fresh fixture for each case keeps keys written by an earlier one from satisfying the -1
    // check.
    LoopFixture f(c.total, c.offset);
    Testing::ScopedDevLogCapture log;
    EXPECT_EQ(f.loop.Loop(LevelCategory::Regular, c.index), c.expected) << c.total << "/" << c.offset << " @" << c.index;
    EXPECT_EQ(f.Stored("Regular_PASSED_LEVELS_WHEN_LOOP_STARTED"), c.cycleStartStored) << c.index;
    if (c.cycleStartStored >= 0) {
      EXPECT_EQ(f.Stored("Regular_LOOP_EFFECT"), static_cast<int>(c.expected.Effect));
    }
  }
  LoopFixture f(10, 4);
  Testing::ScopedDevLogCapture log;
  f.loop.Loop(LevelCategory::Regular, 9);
  f.loop.Loop(LevelCategory::Regular, 16);
  // The log shows the zero-based cycle, 1 here, while the returned configuration carries pass 2.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Level|Loop 9 None", "Level|Update cycle start index: 16",
                                                   "Level|Loop 16 -> 4 VerticalFlip [cycle: 1]"}));
}

TEST(LevelsLoop, UnregisteredCategoryPlaysItsIndexAndRegisteringTwiceIsAnError) {
  auto prefs = std::make_shared<engine::MemoryPreferences>();
  auto save = std::make_shared<Core::PrefsSaveService>(prefs);
  LoopLevelsService loop(std::make_shared<UserProgressService>(std::make_shared<ProgressStorage>(save)));
  // No list size is known without a registration, so 57 comes back unchanged and unmirrored.
  EXPECT_EQ(loop.Loop(LevelCategory::Regular, 57), LevelConfiguration::NoEffect(57));
  auto info = std::make_shared<CategoryLoopInfo>(3, 0, CategoryLoopInfo::PersistenceState(save, LevelCategory::Regular));
  loop.Add(LevelCategory::Regular, info);
  // Rejection goes by category, so even the identical info object is refused.
  EXPECT_THROW(loop.Add(LevelCategory::Regular, info), std::logic_error);
}

TEST(LevelsLoop, CompletionsCountUpToTheNumberOfLevels) {
  LoopFixture f(3, 1);
  // With three levels the stored count runs 1, 2, 3, 3, 3.
  for (int i = 0; i < 5; ++i) f.progress->NotifyLevelCompleted(LevelCategory::Regular);
  EXPECT_EQ(f.Stored("Regular_UNIQ_COMPLETED_LEVELS"), 3);
}

TEST(LevelsLoop, CountAtTheLargestIntIsKeptAtTheNumberOfLevelsWithAMessage) {
  LoopFixture f(3, 1);
  // Set after the info was built, so the expected 3 also requires the count to be read at
  // completion: one cached as 0 would end at 1.
  f.prefs->SetInt("Regular_UNIQ_COMPLETED_LEVELS", std::numeric_limits<int>::max());
  Testing::ScopedDevLogCapture log;
  f.progress->NotifyLevelCompleted(LevelCategory::Regular);
  EXPECT_EQ(f.Stored("Regular_UNIQ_COMPLETED_LEVELS"), 3);
  EXPECT_FALSE(log.Lines().empty());
}

TEST(LevelsLoop, LoopWithoutLengthNeverDividesByZero) {
  // Offset equal to total makes the length 0, which takes the fallback 9 % 4 = 1.
  LoopFixture f(4, 4);
  Testing::ScopedDevLogCapture log;
  EXPECT_EQ(f.loop.Loop(LevelCategory::Regular, 9), LevelConfiguration::NoEffect(1));
}

}  // namespace
}  // namespace BW::Gameplay
