/*
 * Runs the service against local and recording doubles and compares the captured log lines with
 * what the doubles received. The order between logging and sending is made visible by a double
 * that notes, at the moment of the call, whether a line was already logged.
 */
#include "boot/FirebaseService.h"

#include <gtest/gtest.h>

#include "boot/BootTestSupport.h"
#include "utilities/logging/ScopedLogRecording.h"

namespace BW::Boot {
namespace {

using Utilities::LogLevel;

TEST(FirebaseServiceTest, NamesTheCrashReportersUserOnlyWhenTheDependenciesAreAvailable) {
  struct Case {
    sdk::crash::DependencyStatus status;
    std::string userId;
    Utilities::ScopedLogRecording::Line line;
  };
  const Case cases[] = {
      {sdk::crash::DependencyStatus::Available, "test", {LogLevel::Info, "Firebase initialized"}},
      {sdk::crash::DependencyStatus::UnavailableMissing, "",
       {LogLevel::Error, "Could not resolve all Firebase dependencies: UnavailableMissing"}},
  };
  for (const Case& c : cases) {
    // The recording and the doubles are made anew for each case, so a line or user id from the
    // available case cannot carry over into the next one.
    Utilities::ScopedLogRecording logs;
    Testing::CallLog log;
    auto crash = std::make_shared<sdk::crash::LocalCrashReporter>();
    FirebaseService firebase(std::make_shared<sdk::crash::LocalDependencyChecker>(c.status), crash,
                             std::make_shared<Testing::RecordingUserProperties>(log),
                             std::make_shared<Screen::Testing::FakeSystemInfo>());
    auto initialized = firebase.Initialize();
    // Holds for both cases, since Initialize logs an unavailable status instead of throwing. The
    // local checker lets the task finish within the call, so no frame has to be stepped.
    EXPECT_TRUE(initialized.IsCompletedSuccessfully());
    EXPECT_EQ(crash->View().userId, c.userId);
    EXPECT_EQ(logs.Lines(), std::vector<Utilities::ScopedLogRecording::Line>{c.line});
  }
}

TEST(FirebaseServiceTest, AUserPropertyIsLoggedBeforeItIsSent) {
  Utilities::ScopedLogRecording logs;
  Testing::CallLog log;
  auto properties = std::make_shared<Testing::RecordingUserProperties>(log);
  // Supplies the suffix of the recorded call. If SetUserProperty sent before it logged, the entry
  // would end in "unlogged" and the last expectation would fail.
  properties->describeMoment = [&logs] { return logs.Lines().empty() ? " unlogged" : " logged"; };
  FirebaseService firebase(std::make_shared<sdk::crash::LocalDependencyChecker>(), std::make_shared<sdk::crash::LocalCrashReporter>(),
                           properties, std::make_shared<Screen::Testing::FakeSystemInfo>());
  firebase.SetUserProperty("league", "3");
  EXPECT_EQ(logs.Lines(), (std::vector<Utilities::ScopedLogRecording::Line>{{LogLevel::Info, "Set user property: league = 3"}}));
  EXPECT_EQ(log.calls, std::vector<std::string>{"UserProperty(league=3) logged"});
}

}  // namespace
}  // namespace BW::Boot
