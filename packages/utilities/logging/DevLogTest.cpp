/*
 * Follows messages from a DevLog call through the process-wide provider to a recording sink or a
 * captured engine console. Output needs dispatching switched on and a level that passes both the
 * global and the category threshold. The fixture takes back sinks, dispatching and the global
 * level after each test, but not category levels, so a test that sets one must restore it or use a
 * category no other test relies on.
 */
#include "utilities/logging/DevLog.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "utilities/logging/EngineConsoleLogger.h"
#include "utilities/logging/LogProvider.h"

namespace BW::Utilities {
namespace {

struct RecordingLogger final : ILogger {
  std::vector<std::string> lines;
  // The return type is qualified because inside this class the plain name LogLevel means this
  // method, not the enum.
  Utilities::LogLevel LogLevel() const override { return DevLog::GetLogLevel(); }
  void Log(Utilities::LogLevel, const LogCategory& category, std::string_view message) override {
    lines.push_back(category.Category() + "|" + std::string(message));
  }
  void LogException(const LogCategory& category, const std::exception& error) override {
    // The "!" marks lines that came through this method, so a test can tell them from exceptions
    // filed as text through Log.
    lines.push_back(category.Category() + "|!" + error.what());
  }
};

// Puts the process-wide provider back to the shipped configuration after each test.
class DevLogTest : public ::testing::Test {
 protected:
  // The body runs before the members are destroyed, so the sinks leave the shared provider while
  // the console is still captured.
  ~DevLogTest() override {
    // Remove() takes the first occurrence, so one call per Add() undoes them all.
    for (const auto& logger : added_) LogProvider::Shared().Remove(logger);
    LogProvider::Shared().SetDispatching(false);
    DevLog::SetLogLevel(LogLevel::Off);
  }
  // Returns the pointer with its own type, so a test can register a sink and inspect it
  // afterwards. A sink added directly to the provider is not in added_ and would stay registered
  // for later tests.
  template <class T>
  std::shared_ptr<T> Add(std::shared_ptr<T> logger) {
    LogProvider::Shared().Add(logger);
    added_.push_back(logger);
    return logger;
  }

  // Must stay above scopedConsole, which is built from it; members are initialised in declaration
  // order.
  std::shared_ptr<engine::CapturingLogSink> console = std::make_shared<engine::CapturingLogSink>();
  engine::ScopedLogSink scopedConsole{console};
  std::vector<std::shared_ptr<ILogger>> added_;
};

TEST_F(DevLogTest, ShippedConfigurationWritesNothingEvenWithSinks) {
  auto recorder = Add(std::make_shared<RecordingLogger>());
  Add(std::make_shared<EngineConsoleLogger>());
  DevLog::SetLogLevel(LogLevel::All);  // only dispatch opens the provider

  DevLog::Error("e");
  DevLog::Warn(AppLogCategory::Sound, "w");
  DevLog::Info(AppLogCategory::Safe, "i");
  DevLog::Debug("d");
  DevLog::LogException(std::runtime_error("boom"));
  // Goes to the provider's exception overload directly, a path DevLog::LogException does not take,
  // so both have to be shown silent.
  LogProvider::Shared().Log(LogCategory::Ads, std::runtime_error("boom"));

  EXPECT_TRUE(recorder->lines.empty());
  EXPECT_TRUE(console->Entries().empty());
}

TEST_F(DevLogTest, DispatchingConfigurationWritesCategoryAndMessageAtTheRightConsoleLevel) {
  Add(std::make_shared<EngineConsoleLogger>());
  LogProvider::Shared().SetDispatching(true);
  DevLog::SetLogLevel(LogLevel::All);

  DevLog::Info(AppLogCategory::Safe, "Safe is dirty on start, close");
  DevLog::Warn(AppLogCategory::Sound, "w");
  DevLog::Error(AppLogCategory::Level, "e");
  DevLog::Debug(AppLogCategory::Level, "d");
  LogProvider::Shared().Log(LogCategory::Ads, std::runtime_error("boom"));

  const auto entries = console->Entries();
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0].message, "[Safe] Safe is dirty on start, close");
  EXPECT_EQ(entries[0].level, engine::LogLevel::Info);
  EXPECT_EQ(entries[1].message, "[Sound] w");
  EXPECT_EQ(entries[1].level, engine::LogLevel::Warning);
  EXPECT_EQ(entries[2].message, "[Level] e");
  EXPECT_EQ(entries[2].level, engine::LogLevel::Error);
  EXPECT_EQ(entries[3].message, "[Level] d");
  // The engine console has no separate debug entry in this mapping, so Debug arrives as Info.
  EXPECT_EQ(entries[3].level, engine::LogLevel::Info);
  EXPECT_EQ(entries[4].level, engine::LogLevel::Exception);
  // No "[ads]" prefix: this one went through the sink's LogException, which ignores the category.
  EXPECT_EQ(entries[4].message, "std::runtime_error: boom");
}

TEST_F(DevLogTest, DispatchFiltersByGlobalAndCategoryLevel) {
  auto recorder = Add(std::make_shared<RecordingLogger>());
  LogProvider::Shared().SetDispatching(true);
  DevLog::SetLogLevel(LogLevel::Info);
  // The level stays set after this test, which is harmless only while no other test logs under the
  // text "filtered".
  DevLog::SetCategoryLevel(LogCategory("filtered"), LogLevel::Error);

  DevLog::Debug("below global");
  DevLog::Info("passes");
  // Warn passes the global threshold of Info but not this category's Error; a message has to pass
  // both.
  DevLog::Warn(LogCategory("filtered"), "below category");
  DevLog::Error(LogCategory("filtered"), "passes");
  // Recorded below without the "!" mark, because the facade sends the exception as an Error
  // message with its type in the text.
  DevLog::LogException(std::logic_error("bad"));
  // Off works as a threshold; a message filed at that level is dropped even with dispatching on.
  DevLog::Log(LogLevel::Off, LogCategory::Default, "never");

  EXPECT_EQ(recorder->lines, (std::vector<std::string>{"default|passes", "filtered|passes",
                                                       "default|std::logic_error: bad"}));
}

TEST_F(DevLogTest, CategoryLevelsAreKeyedByText) {
  // Relies on no test ever setting this text; a category without a level of its own reports All.
  EXPECT_EQ(DevLog::GetCategoryLevel(LogCategory("never.set")), LogLevel::All);
  DevLog::SetCategoryLevel(LogCategory("ads"), LogLevel::Warn);
  EXPECT_EQ(DevLog::GetCategoryLevel(LogCategory::Ads), LogLevel::Warn);
  DevLog::SetCategoryLevel(LogCategory::Ads, LogLevel::Error);
  EXPECT_EQ(DevLog::GetCategoryLevel(LogCategory("ads")), LogLevel::Error);
  // Restores the level an unset category reports, since the provider outlives the test and other
  // tests log under Ads.
  DevLog::SetCategoryLevel(LogCategory::Ads, LogLevel::All);
}

TEST_F(DevLogTest, SinkAddedTwiceIsCalledTwiceUntilRemovedOnce) {
  auto recorder = std::make_shared<RecordingLogger>();
  Add(recorder);
  Add(recorder);
  LogProvider::Shared().SetDispatching(true);
  DevLog::SetLogLevel(LogLevel::All);
  DevLog::Info("x");
  EXPECT_EQ(recorder->lines.size(), 2u);
  LogProvider::Shared().Remove(recorder);
  // One registration was just removed by hand, so one entry goes too; the teardown then removes
  // exactly the one that is left.
  added_.pop_back();
  DevLog::Info("y");
  // Two lines from "x" through both registrations, plus one from "y" through the remaining one.
  EXPECT_EQ(recorder->lines.size(), 3u);
}

}  // namespace
}  // namespace BW::Utilities
