/*
 * Plays levels on a simulated frame loop and checks the statistics and finish lines that reach the
 * analytics backend. The Stats fixture keeps its preferences while Start replaces the tracker and
 * the backends, which stands for a kill and a new run. Times are chosen to show truncation to
 * whole seconds, the uncounted frame after a pause and the lag of the autosave.
 */
#include "analytics/LevelStatsTracker.h"

#include <gtest/gtest.h>

#include "analytics/AnalyticsTestBackends.h"
#include "engine/app/AppLifecycle.h"
#include "engine/core/FrameLoop.h"
#include "engine/prefs/MemoryPreferences.h"

namespace BW::Analytics {
namespace {

using A = AffectedAnalytics;
using Lines = std::vector<std::string>;

constexpr double kDt = 0.1;

struct Stats {
  engine::FrameLoop loop;
  engine::AppLifecycle lifecycle;
  std::shared_ptr<engine::MemoryPreferences> prefs = std::make_shared<engine::MemoryPreferences>();
  std::shared_ptr<LevelStatsTracker> stats;
  std::unique_ptr<Testing::Backends> b;

  Stats() { Start(); }
  // A new run over the same preferences.
  void Start() {
    // The old backends go first, so the assignment below releases the last reference to the old
    // statistics tracker and only the new one counts frames. No exit or finish is called, so the
    // preferences keep whatever was last saved.
    b.reset();
    stats = std::make_shared<LevelStatsTracker>(prefs, &loop, &lifecycle);
    AnalyticsData data;
    data.eventLevelStats = AnalyticEvent(A::Firebase, "stats");
    data.eventLevelFinished = AnalyticEvent(A::Firebase, "finish");
    data.eventSessionStart = AnalyticEvent(A::Firebase, "session");
    b = std::make_unique<Testing::Backends>(data, stats);
  }
  void Play(double seconds) { loop.RunFor(seconds, kDt); }
  void Background(double seconds) {
    lifecycle.SetPaused(true);
    // Frames keep running while paused, which proves that the tracker itself ignores them.
    loop.RunFor(seconds, kDt);
    lifecycle.SetPaused(false);
  }
};

const char* kStats30 = "analytics event stats level_id:string=l position:string=3 placement:string=main ";

TEST(LevelStatsTracker, AnUninterruptedLevelReportsItsWholeSecondsOnceAtTheFinish) {
  Stats s;
  // Building the start event already enters the level, so counting begins without Track.
  s.b->tracker->LevelStartEvent("l", "3", "main", "new");
  // Both hints fall before the pause, so the first interval carries 2, the second 0 and the finish
  // 2.
  s.Play(65.9);
  s.b->tracker->LevelFinishEvent("l", "3", std::nullopt, "main").Track();
  EXPECT_EQ(s.b->Lines(), (Lines{std::string(kStats30) + "time_spent:long=65 hints_used:long=0",
                                 "analytics event finish level_id:string=l position:string=3 placement:string=main "
                                 "time_spent:long=65 hints_used:long=0 internet_connection:long=1"}));
}

TEST(LevelStatsTracker, EachPauseReportsItsIntervalWhileTheFinishCarriesTheWholeLevel) {
  Stats s;
  s.b->tracker->LevelStartEvent("l", "3", "main", "new");
  s.b->tracker->HintUseEvent("l", "bulb");
  s.b->tracker->HintUseEvent("l", "bulb");
  s.Play(30.05);
  s.Background(100);  // not counted
  // The whole level is 30.1 s and 20.4 s, together 50.5, which is cut to 50.
  s.Play(20.5);
  s.b->tracker->LevelFinishEvent("l", "3", std::nullopt, "main").Track();
  // The first frame after the return is not counted: 20.4 s, not 20.5.
  EXPECT_EQ(s.b->Lines(), (Lines{std::string(kStats30) + "time_spent:long=30 hints_used:long=2",
                                 std::string(kStats30) + "time_spent:long=20 hints_used:long=0",
                                 "analytics event finish level_id:string=l position:string=3 placement:string=main "
                                 "time_spent:long=50 hints_used:long=2 internet_connection:long=1"}));
}

TEST(LevelStatsTracker, ARestartReportsAndKeepsCountingUntilTheLevelIsEnteredAgain) {
  Stats s;
  s.b->tracker->LevelStartEvent("l", "3", "main", "new");
  s.Play(7.05);
  s.stats->OnLevelRestart();
  // The restart has sent its report, yet the whole-level time still reads 7; only the new entry
  // below brings it to zero.
  EXPECT_EQ(s.stats->CoreStats(), (CoreLevelStats{7, 0}));
  s.b->tracker->LevelStartEvent("l", "3", "main", "new");
  EXPECT_EQ(s.stats->CoreStats(), (CoreLevelStats{0, 0}));
  EXPECT_EQ(s.b->Lines().front(), std::string(kStats30) + "time_spent:long=7 hints_used:long=0");
}

TEST(LevelStatsTracker, OnlyALevelLeftInProgressIsReportedAtTheNextStartAndOnlyOnce) {
  Stats s;
  s.Start();
  EXPECT_EQ(s.b->Lines(), Lines{});  // nothing was left

  s.b->tracker->LevelStartEvent("l", "3", "main", "new");
  s.b->tracker->HintUseEvent("l", "bulb");
  // That is 131 frames. The 130th triggers the last autosave before its own 0.1 s is added, so
  // 12.9 is stored and reported as 12. The hint was stored at the moment of use.
  s.Play(13.05);
  // Killed: nothing is closed. The next run reports the last autosave (12.9 s of 13.1), a second at
  // most behind.
  Stats& next = s;
  next.Start();
  EXPECT_EQ(next.b->Lines(), Lines{std::string(kStats30) + "time_spent:long=12 hints_used:long=1"});
  // With the marker gone, the third start finds nothing to report although the other keys may
  // remain.
  EXPECT_FALSE(next.prefs->HasKey(LevelStatsKeys::IsOnLevel));
  next.Start();
  EXPECT_EQ(next.b->Lines(), Lines{});
}

}  // namespace
}  // namespace BW::Analytics
