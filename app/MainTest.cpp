// The program itself, run as the player would start it: what it makes in the data folder, and what
// a second start on the same folder does.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/DeepLinkSocket.h"
#include "engine/app/SingleInstance.h"
#include "engine/testing/TempDirectory.h"
#include "ProgramRun.h"

namespace {

struct Finished {
  int code = -1;
  std::string output;  // stdout and stderr together
};

// Starts the program with the data folder and umask given and waits for it.
Finished RunGame(std::vector<std::string> args, const std::filesystem::path& dataFolder, mode_t mask = 022) {
  Finished run;
  run.code = app::testing::RunProgram(SLIDEPAINT_PROGRAM, std::move(args), dataFolder, mask,
                                      [&run](std::string_view text) { run.output += text; });
  return run;
}

// Headless frames are not paced, and the boot waits for answers from worker threads (the
// advertising id): only a scripted run counts its frames from the level coming up, so a later
// launch that must reach the level runs this script. With no terms to agree to, it presses nothing.
constexpr const char* kWaitForTheLevel = "Agree";

mode_t ModeOf(const std::filesystem::path& path) {
  struct stat info{};
  return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

class ProgramTest : public ::testing::Test {
 protected:
  engine::testing::TempDirectory dir{"slidepaint-run"};
  std::filesystem::path root = dir.Path();
};

TEST_F(ProgramTest, TheFirstRunKeepsTheFolderAndItsFilesToThePlayer) {
  for (const mode_t mask : {mode_t{0}, mode_t{022}}) {
    const auto parent = root / ("umask-" + std::to_string(mask));
    const auto folder = parent / "slidepaint";
    const Finished run = RunGame({"--headless", "--frames", "1"}, folder, mask);
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(ModeOf(parent), 0700u) << "umask " << mask;
    EXPECT_EQ(ModeOf(folder), 0700u) << "umask " << mask;
    for (const char* file : {"preferences.sqlite", "instance.lock"}) {
      EXPECT_EQ(ModeOf(folder / file), 0600u) << file << " under umask " << mask;
    }
  }
}

// The boot as the player meets it: the terms and the consent form on the first launch only, the
// level behind them until both are answered, and the consent answer kept for the ads.
TEST_F(ProgramTest, TheFirstLaunchAsksForTheTermsAndConsentAndLaterLaunchesKeepTheAnswer) {
  constexpr const char* kTerms = "Boot: the terms of use are shown";
  constexpr const char* kConsent = "Boot: the consent form is shown";
  constexpr const char* kLevel = "Boot: the level is up";
  struct Case {
    const char* script;
    const char* flag;  // the ads' consent flag after the first launch; null: the level never came up
  };
  for (const Case c : {Case{"Agree,Accept", "Ad consent flag: consent\n"}, Case{"Agree,Decline", "Ad consent flag: no consent\n"},
                       Case{"Agree", nullptr}, Case{"A", nullptr}}) {
    SCOPED_TRACE(c.script);
    const auto folder = root / c.script;
    const Finished first = RunGame({"--headless", "--frames", "60", "--script", c.script}, folder);
    ASSERT_EQ(first.code, 0) << first.output;
    EXPECT_NE(first.output.find(kTerms), std::string::npos) << first.output;
    if (!c.flag) {
      EXPECT_EQ(first.output.find(kLevel), std::string::npos) << "the level came up before the popups were answered:\n"
                                                              << first.output;
      continue;
    }
    EXPECT_NE(first.output.find(kConsent), std::string::npos) << first.output;
    EXPECT_NE(first.output.find(kLevel), std::string::npos) << first.output;
    EXPECT_NE(first.output.find(c.flag), std::string::npos) << first.output;
    const Finished second = RunGame({"--headless", "--frames", "120", "--script", kWaitForTheLevel}, folder);
    ASSERT_EQ(second.code, 0) << second.output;
    EXPECT_EQ(second.output.find(kTerms), std::string::npos) << second.output;
    EXPECT_EQ(second.output.find(kConsent), std::string::npos) << second.output;
    EXPECT_NE(second.output.find(kLevel), std::string::npos) << second.output;
    EXPECT_NE(second.output.find(c.flag), std::string::npos) << "the answer is kept:\n" << second.output;
  }
}

TEST_F(ProgramTest, AScriptedHeadlessStartWaitsForAnAdvertisingIdThatComesLateInRealTime) {
  // The stepped clock runs through its boot frames in a few milliseconds; the native side answers
  // on a thread of its own, in real time. One too late for the run (3 s past the boot's frames)
  // still ends it cleanly.
  struct Case {
    const char* delayMs;
    bool levelUp;
  };
  const auto folder = root / "late";
  ASSERT_EQ(RunGame({"--headless", "--frames", "1", "--script", "Agree,Accept"}, folder).code, 0);
  for (const Case c : {Case{"1000", true}, Case{"8000", false}}) {
    SCOPED_TRACE(c.delayMs);
    ::setenv("SLIDEPAINT_ADVERTISING_ID_DELAY_MS", c.delayMs, 1);
    const Finished late = RunGame({"--headless", "--frames", "1", "--script", "R"}, folder);
    ::unsetenv("SLIDEPAINT_ADVERTISING_ID_DELAY_MS");
    EXPECT_EQ(late.code, 0) << late.output;
    EXPECT_EQ(late.output.find("Boot: the level is up") != std::string::npos, c.levelUp) << late.output;
  }
}

TEST_F(ProgramTest, AnUnsafeFolderOfThePlayersIsNamedOnceAndKeepsTheProgress) {
  std::filesystem::create_directories(root / "open");
  std::filesystem::permissions(root / "open", std::filesystem::perms::all);
  std::filesystem::create_directories(root / "real");
  std::filesystem::permissions(root / "real", std::filesystem::perms::owner_all);
  std::filesystem::create_directory_symlink(root / "real", root / "link");
  for (const char* name : {"open", "link"}) {
    const Finished run = RunGame({"--headless", "--frames", "100", "--script", "Agree,Accept,A,S,D"}, root / name);
    ASSERT_EQ(run.code, 0) << run.output;
    const auto said = run.output.find("is unsafe");
    EXPECT_NE(said, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("is unsafe", said + 1), std::string::npos) << "said more than once:\n" << run.output;
    EXPECT_EQ(run.output.find("Link socket"), std::string::npos) << run.output;
    // The solved first level was kept: the next start opens the second.
    const Finished next = RunGame({"--headless", "--frames", "120", "--script", kWaitForTheLevel}, root / name);
    EXPECT_NE(next.output.find("Level 2 of"), std::string::npos) << next.output;
  }
}

TEST_F(ProgramTest, ASecondStartHandsItsLinkToTheRunningGameAndLeavesTheStoreAlone) {
  struct Case {
    bool listening;  // the running game's link socket is open
    int code;
    const char* said;
    std::vector<std::string> delivered;
  };
  const Case cases[] = {
      {true, 0, "Slide Paint is already running with this data folder; the link was handed to it.",
       {"slidepaint://level/7"}},
      {false, 1, "but it does not answer on its link socket; not starting a second game", {}},
  };
  for (const auto& c : cases) {
    const auto folder = root / (c.listening ? "listening" : "silent");
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    // The running game, as far as the second start can see it.
    auto running = engine::SingleInstance::ClaimFolder(folder, "");
    ASSERT_TRUE(running.lock);
    std::mutex mutex;
    std::vector<std::string> delivered;
    std::unique_ptr<engine::DeepLinkSocket> socket;
    if (c.listening) {
      socket = engine::DeepLinkSocket::Open(folder, [&](std::string url) {
        const std::lock_guard lock(mutex);
        delivered.push_back(std::move(url));
        return true;
      });
      ASSERT_TRUE(socket);
    }
    const Finished run = RunGame({"--headless", "--frames", "1", "--open-url", "slidepaint://level/7"}, folder);
    EXPECT_EQ(run.code, c.code) << run.output;
    EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Ran 1 headless frames"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(folder / "preferences.sqlite")) << "the second start opened the store";
    socket.reset();
    EXPECT_EQ(delivered, c.delivered);
  }
}

}  // namespace
