/*
 * Drives the tracker through recording backends and compares whole output lines, so routing,
 * parameter order and value types are checked together. An event starts at the tracker, is filled
 * through the shared builder and, on Track, fans out to the analytics and attribution backends,
 * which leave one line per send. The cases cover routing by flags, the fixed parameters of the
 * standard events, dropped events with their log line, and the wait for consent. Lines are
 * compared in order, so a change in backend order or parameter order fails here.
 */
#include "analytics/BasicEventTracker.h"

#include <gtest/gtest.h>

#include "analytics/AnalyticsTestBackends.h"
#include "utilities/logging/ScopedLogRecording.h"

namespace BW::Analytics {
namespace {

using A = AffectedAnalytics;
using Lines = std::vector<std::string>;

TEST(BasicEventTracker, EachEventReachesExactlyTheBackendsItsFlagsName) {
  // One parameter of each type, because the backends differ in what they keep: analytics sends 3
  // as a long and 2.5 as a double, while attribution turns both into strings.
  const std::vector<AnalyticParameter> params = {{"level_id", std::string("l7")}, {"moves", 3}, {"coeff", 2.5}};
  struct Case {
    A flags;
    Lines expected;
  } cases[] = {
      {A::Firebase | A::Adjust,
       {"analytics event e level_id:string=l7 moves:long=3 coeff:double=2.5",
        "attribution event to**** level_id:string=l7 moves:string=3 coeff:string=2.5"}},
      {A::Firebase, {"analytics event e level_id:string=l7 moves:long=3 coeff:double=2.5"}},
      {A::Adjust, {"attribution event to**** level_id:string=l7 moves:string=3 coeff:string=2.5"}},
      {A::AppMetrica, {}},
      {A::Nothing, {}},
  };
  // New backends for each case keep the recorded lines of one case out of the next. The token
  // shows up masked, so token1 is expected as to****.
  for (const Case& c : cases) {
    Testing::Backends b;
    b.tracker->NewEvent(AnalyticEvent(c.flags, "e", "token1")).Add(params).Track();
    EXPECT_EQ(b.Lines(), c.expected) << DebugString(c.flags);
  }
}

TEST(BasicEventTracker, TheStandardEventsCarryTheirFixedParametersInOrder) {
  AnalyticsData data;
  data.eventLevelStarted = AnalyticEvent(A::Firebase, "start");
  data.eventLevelFinished = AnalyticEvent(A::Firebase, "finish");
  data.eventLevelExited = AnalyticEvent(A::Firebase, "exit");
  data.eventLevelStats = AnalyticEvent(A::Firebase, "stats");
  data.eventButtonTap = AnalyticEvent(A::Firebase, "tap");
  data.eventSessionStart = AnalyticEvent(A::Firebase, "session");
  data.eventHintUse = AnalyticEvent(A::Firebase, "hint");
  // One milestone, at level 3. Its event name is built from the number padded to two digits,
  // giving complete_level_03.
  data.levelReachedData = {{A::Firebase, 3, ""}};
  Testing::Backends b(data);
  b.tracker->LevelStartEvent("l1", "1", "main", "new").Track();
  // The result is nullopt, so the expected finish line goes from position straight to placement
  // with no result parameter. The exit event below leaves out its position in the same way.
  b.tracker->LevelFinishEvent("l1", "1", std::nullopt, "main").Track();
  b.tracker->LevelExitEvent("l1", std::nullopt, "main").Track();
  b.tracker->LevelStatsEvent("l1", "1", "main").Track();
  b.tracker->ButtonTapEvent("play").Track();
  b.tracker->SessionStartEvent(4, "new").Track();
  b.tracker->HintUseEvent("l1", "bulb").Track();
  b.tracker->TrackLevelReachedIfNecessary(3);
  // Level 4 has no milestone entry, so this call must add no line after complete_level_03.
  b.tracker->TrackLevelReachedIfNecessary(4);
  EXPECT_EQ(b.Lines(), (Lines{
                           "analytics event start level_id:string=l1 position:string=1 placement:string=main "
                           "level_state:string=new internet_connection:long=1",
                           "analytics event finish level_id:string=l1 position:string=1 placement:string=main "
                           "time_spent:long=0 hints_used:long=0 internet_connection:long=1",
                           "analytics event exit level_id:string=l1 placement:string=main time_spent:long=0 hints_used:long=0",
                           "analytics event stats level_id:string=l1 position:string=1 placement:string=main",
                           "analytics event tap button_name:string=play",
                           "analytics event session session_count:long=4 session_type:string=new",
                           "analytics event hint level_id:string=l1 hint_type:string=bulb time_spent:long=0",
                           "analytics event complete_level_03",
                       }));
}

// There are two places to drop an event. With no tracker for any of its flags, the fan-out names
// the event and its targets; with a tracker but no token, the Adjust backend refuses it alone, so
// both_tokenless still reaches analytics.
TEST(BasicEventTracker, AnEventNoBackendSendsIsDroppedWithOneLineNamingIt) {
  struct Case {
    AnalyticEvent event;
    std::string line;
    Lines sent;
  } cases[] = {
      {AnalyticEvent(A::AppMetrica | A::ByteBrew, "metrica_only"),
       "Event metrica_only dropped: its targets (AppMetrica, ByteBrew) have no tracker", {}},
      {AnalyticEvent(A::Nothing, "nowhere"), "Event nowhere dropped: its targets (Nothing) have no tracker", {}},
      {AnalyticEvent(A::Adjust, "tokenless"), "Adjust event tokenless dropped: it has no token", {}},
      {AnalyticEvent(A::Firebase | A::Adjust, "both_tokenless"), "Adjust event both_tokenless dropped: it has no token",
       {"analytics event both_tokenless"}},
  };
  for (const Case& c : cases) {
    Testing::Backends b;
    // Recording starts after the backends are built and takes warnings and up, so the single line
    // counted below comes from the tracking call.
    Utilities::ScopedLogRecording log(Utilities::LogLevel::Warn);
    b.tracker->NewEvent(c.event).Track();
    EXPECT_EQ(b.Lines(), c.sent) << c.line;
    // This has to be an ASSERT: the next line reads element 0, which does not exist when nothing
    // was logged.
    ASSERT_EQ(log.Lines().size(), 1u) << c.line;
    EXPECT_EQ(log.Lines()[0].message, c.line);
  }
}

TEST(BasicEventTracker, NothingIsSentBeforeTheConsentStepAndOnlyWithConsent) {
  for (bool consent : {true, false}) {
    // The final false leaves the consent question open, so the early event has to wait in both
    // backends.
    Testing::Backends b({}, nullptr, std::make_shared<FirebaseRevenueTracker>(), false);
    const AnalyticEvent event(A::Firebase | A::Adjust, "early", "token1");
    b.tracker->NewEvent(event).Add("n", 1).Track();
    EXPECT_EQ(b.Lines(), Lines{}) << "before the consent step";
    b.tracker->SetConsent(consent);
    b.tracker->NewEvent(AnalyticEvent(A::Firebase | A::Adjust, "later", "token2")).Track();
    // Each backend applies its consent first and then releases what it held, so the early event
    // follows the consent lines of its own backend. The later event comes last, in backend order.
    const Lines granted = {"analytics consent analytics_storage value:string=granted",
                           "analytics event early n:long=1",
                           "attribution consent measurement value:long=1",
                           "attribution consent third_party_sharing enabled:long=1",
                           "attribution event to**** n:string=1",
                           "analytics event later",
                           "attribution event to****"};
    // A refusal is still passed on to both backends as denied and 0, but neither the early nor the
    // later event appears.
    const Lines refused = {"analytics consent analytics_storage value:string=denied",
                           "attribution consent measurement value:long=0",
                           "attribution consent third_party_sharing enabled:long=0"};
    EXPECT_EQ(b.Lines(), consent ? granted : refused);
  }
}

}  // namespace
}  // namespace BW::Analytics
