/*
 * Checks the progress storage and the service above it against in-memory preferences, comparing
 * what the objects report with the raw stored keys. Where a test needs a starting index, it writes
 * the key before building the storage, because the storage caches what it read. The cases cover
 * defaults, event order, two storages sharing one set of preferences, and the top of the int
 * range.
 */
#include "gameplay/UserProgressService.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Log.h"

#include "core/PrefsSaveService.h"
#include "engine/prefs/MemoryPreferences.h"
#include "gameplay/ProgressStorage.h"

namespace BW::Gameplay {
namespace {

// Preferences with a save service over them. prefs must stay declared before save, whose
// initializer uses it.
struct Stored {
  std::shared_ptr<engine::MemoryPreferences> prefs = std::make_shared<engine::MemoryPreferences>();
  std::shared_ptr<Core::PrefsSaveService> save = std::make_shared<Core::PrefsSaveService>(prefs);
};

TEST(ProgressStorage, MissingValuesReadAsDefaultsAndBadOnesAreCorrectedOnlyInMemory) {
  {
    Stored s;
    ProgressStorage storage(s.save);
    EXPECT_EQ(storage.LevelIndex(), 0);
    EXPECT_EQ(storage.UserScore(), 1);
    EXPECT_EQ(storage.UserScoreMoves(), 0);
  }
  Stored s;
  // Each value lies just outside its range: -5 has to read as 0, a score of 0 as 1, and -1 moves
  // as 0.
  s.prefs->SetInt("com.bw.user_progress", -5);
  s.prefs->SetInt("com.bw.user_score", 0);
  s.prefs->SetInt("com.bw.user_score_moves", -1);
  ProgressStorage storage(s.save);
  EXPECT_EQ(storage.LevelIndex(), 0);
  EXPECT_EQ(storage.UserScore(), 1);
  EXPECT_EQ(storage.UserScoreMoves(), 0);
  EXPECT_EQ(s.prefs->GetInt("com.bw.user_progress"), -5);  // kept until the index is next set

  storage.SetLevelIndex(12);
  storage.SetUserScore(40);
  storage.SetUserScoreMoves(7);
  EXPECT_EQ(s.prefs->GetInt("com.bw.user_progress"), 12);
  EXPECT_EQ(s.prefs->GetInt("com.bw.user_score"), 40);
  EXPECT_EQ(s.prefs->GetInt("com.bw.user_score_moves"), 7);
  // A second storage has no cache from the first, so it proves that the values were really
  // written.
  ProgressStorage reloaded(s.save);
  EXPECT_EQ(reloaded.LevelIndex(), 12);
  EXPECT_EQ(reloaded.UserScore(), 40);
}

TEST(UserProgressService, CompletionIsSavedBeforeHandlersRunAndDebugSetIsSilent) {
  Stored s;
  s.prefs->SetInt("com.bw.user_progress", 7);
  auto storage = std::make_shared<ProgressStorage>(s.save);
  UserProgressService service(storage);
  std::vector<int> seen;
  // The handler records the index twice, from the service and from the raw key; {8, 8} shows that
  // both had moved on from 7 before the event.
  auto c = service.LevelCompleted.Connect([&](LevelCategory category) {
    EXPECT_EQ(category, LevelCategory::Regular);
    seen.push_back(service.GetAllCompletedLevelsCount());
    seen.push_back(s.prefs->GetInt("com.bw.user_progress"));
  });
  service.NotifyLevelCompleted(LevelCategory::Regular);
  EXPECT_EQ(seen, (std::vector<int>{8, 8}));
  EXPECT_EQ(service.GetRegularCompletedLevelsCount(), 8);
  EXPECT_EQ(service.GetCurrentProgressData(LevelCategory::Regular), 8);

  // An event would add two more entries, so a size still at 2 means that none was raised.
  service.DebugSetCurrentProgressData(3);
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(s.prefs->GetInt("com.bw.user_progress"), 3);
}

// Two game processes on one data folder: each caches the index it read at its start.
TEST(UserProgressService, AnOlderCachedIndexNeverLowersANewerStoredOne) {
  Stored s;
  s.prefs->SetInt("com.bw.user_progress", 5);
  UserProgressService first(std::make_shared<ProgressStorage>(s.save));
  UserProgressService second(std::make_shared<ProgressStorage>(std::make_shared<Core::PrefsSaveService>(s.prefs)));
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(first.NotifyLevelCompleted(LevelCategory::Regular));
  EXPECT_EQ(s.prefs->GetInt("com.bw.user_progress"), 9);

  // It asks for 5 + 1 = 6, below the stored 9: the store keeps 9, the cache catches up to 9, and
  // the call still reports success.
  EXPECT_TRUE(second.NotifyLevelCompleted(LevelCategory::Regular));  // its cache said 5
  EXPECT_EQ(s.prefs->GetInt("com.bw.user_progress"), 9);
  EXPECT_EQ(second.GetCurrentProgressData(LevelCategory::Regular), 9) << "it moves on from what is stored";
  // A skip to 7 is below 9 and changes nothing, so the next completion gives 9 + 1 = 10.
  EXPECT_TRUE(second.NotifyLevelsSkipped(LevelCategory::Regular, 7));
  EXPECT_EQ(s.prefs->GetInt("com.bw.user_progress"), 9);
  EXPECT_TRUE(second.NotifyLevelCompleted(LevelCategory::Regular));
  EXPECT_EQ(s.prefs->GetInt("com.bw.user_progress"), 10);

  // Only an explicit choice lowers it.
  EXPECT_TRUE(first.DebugSetCurrentProgressData(2));
  EXPECT_EQ(s.prefs->GetInt("com.bw.user_progress"), 2);
}

TEST(UserProgressService, TheLargestIndexStaysWhereItIsWithAMessage) {
  Stored s;
  s.prefs->SetInt("com.bw.user_progress", std::numeric_limits<int>::max());
  UserProgressService service(std::make_shared<ProgressStorage>(s.save));
  // The sink has to be in place before the completion, or the error would not be captured.
  auto sink = std::make_shared<engine::CapturingLogSink>();
  engine::ScopedLogSink scoped(sink);
  int events = 0;
  auto c = service.LevelCompleted.Connect([&](LevelCategory) { ++events; });
  service.NotifyLevelCompleted(LevelCategory::Regular);
  EXPECT_EQ(s.prefs->GetInt("com.bw.user_progress"), std::numeric_limits<int>::max());
  EXPECT_EQ(service.GetCurrentProgressData(LevelCategory::Regular), std::numeric_limits<int>::max());
  // The event is still raised once, although the index could not move.
  EXPECT_EQ(events, 1);
  EXPECT_TRUE(sink->Contains("2147483647", engine::LogLevel::Error));
}

}  // namespace
}  // namespace BW::Gameplay
