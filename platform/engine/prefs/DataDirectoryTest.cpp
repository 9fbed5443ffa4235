/*
 * Checks how the data folder is chosen from the environment, and how folders and store files are
 * made and judged on a real file system. Environment variables and the umask belong to the whole
 * process, so scoped helpers change them and put them back when a test leaves its block. The
 * folder tests share a fixture with a temporary directory and a capturing log, because what is
 * logged, and how often, is part of what they check.
 */
#include "engine/prefs/DataDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/prefs/SqlitePreferences.h"
#include "engine/testing/TempDirectory.h"

namespace engine {
namespace {

// Sets or clears one environment variable for a scope.
class ScopedEnv {
 public:
  // Keeps the pointer, not a copy, so name must outlive the object; the tests pass literals. A
  // null value clears the variable.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied before the change below, since setenv may invalidate what getenv returned.
    if (const char* previous = std::getenv(name)) previous_ = previous;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (previous_) {
      setenv(name_, previous_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  // Empty when the variable was not set, which differs from set to "": the destructor then unsets
  // it.
  std::optional<std::string> previous_;
};

TEST(DataDirectoryTest, OverrideThenXdgThenHome) {
  struct Case {
    const char* overrideDir;
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // An empty override counts as unset, and a relative XDG path falls through to HOME.
  const Case cases[] = {
      {"/data/override", "/xdg", "/home/ada", "/data/override"},
      {"", "/xdg", "/home/ada", "/xdg/slidepaint"},
      {nullptr, "relative/xdg", "/home/ada", "/home/ada/.local/share/slidepaint"},
      {nullptr, nullptr, "/home/ada", "/home/ada/.local/share/slidepaint"},
  };
  for (const auto& c : cases) {
    ScopedEnv overrideDir("SLIDEPAINT_DATA_DIR", c.overrideDir);
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(DefaultDataDirectory(), std::filesystem::path(c.expected));
  }
  // With all three cleared only the temp folder is left, and the warning goes to the capturing
  // sink.
  ScopedEnv overrideDir("SLIDEPAINT_DATA_DIR", nullptr);
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  ScopedEnv home("HOME", nullptr);
  auto sink = std::make_shared<CapturingLogSink>();
  ScopedLogSink scoped(sink);
  EXPECT_EQ(DefaultDataDirectory().filename(), "slidepaint") << "somewhere to write even without HOME";
  EXPECT_TRUE(sink->Contains("neither XDG_DATA_HOME nor HOME is set", LogLevel::Warning));
}

TEST(DataDirectoryTest, DefaultStoreLivesInTheDataDirectory) {
  // mkdtemp replaces the six X's in place, so it needs a writable string.
  std::string pattern = (std::filesystem::temp_directory_path() / "data-dir-XXXXXX").string();
  const std::filesystem::path root = mkdtemp(pattern.data());
  const std::filesystem::path dataDir = root / "slidepaint";
  {
    // The inner block closes the store before its folder is removed.
    ScopedEnv overrideDir("SLIDEPAINT_DATA_DIR", dataDir.c_str());
    SqlitePreferences prefs;
    EXPECT_EQ(prefs.Path(), dataDir / "preferences.sqlite");
    prefs.SetInt("level", 3);
  }
  EXPECT_TRUE(std::filesystem::exists(dataDir / "preferences.sqlite"));
  std::filesystem::remove_all(root);
}

// Sets the process umask for a scope.
class ScopedUmask {
 public:
  // umask sets the new mask and returns the old one, so one call does both.
  explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(previous_); }

 private:
  mode_t previous_;
};

// Uses lstat, so a link would show its own mode. A missing path gives 0, which matches no expected
// mode.
mode_t ModeOf(const std::filesystem::path& path) {
  struct stat info{};
  return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// Members are built in this order and destroyed in reverse: root needs dir, scoped needs log, and
// the directory goes last.
class DataFolderTest : public ::testing::Test {
 protected:
  testing::TempDirectory dir{"data-folder"};
  std::filesystem::path root = dir.Path();
  std::shared_ptr<CapturingLogSink> log = std::make_shared<CapturingLogSink>();
  ScopedLogSink scoped{log};
};

TEST_F(DataFolderTest, NewFoldersAndTheStoreArePrivateWhateverTheUmask) {
  // Mask 0277 takes the owner's write bit: mkdir with 0700 yields 0500, in which an ordinary user
  // could not make the next folder without the chmod.
  for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{0277}}) {
    const auto parent = root / ("umask-" + std::to_string(mask));
    const auto folder = parent / "share" / "slidepaint";
    ScopedUmask scopedMask(mask);
    const DataFolder prepared = PrepareDataFolder(folder);
    EXPECT_TRUE(prepared.keepsProgress && prepared.isPrivate) << mask;
    for (const auto& made : {parent, parent / "share", folder}) EXPECT_EQ(ModeOf(made), 0700u) << made;
    std::error_code error;
    ASSERT_TRUE(CreatePrivateFile(folder / "preferences.sqlite", error)) << error.message();
    // The store stays open during the mode checks, because SQLite normally deletes the log and
    // index when the last connection closes.
    SqlitePreferences prefs(folder / "preferences.sqlite");
    prefs.SetInt("level", 3);
    // The log and its index take the store's mode.
    for (const char* file : {"preferences.sqlite", "preferences.sqlite-wal", "preferences.sqlite-shm"}) {
      EXPECT_EQ(ModeOf(folder / file), 0600u) << file << " under umask " << mask;
    }
  }
  EXPECT_TRUE(log->Entries().empty());
}

TEST_F(DataFolderTest, AnUnsafeFolderIsSaidOnceAndKeepsProgressOnlyWhenItIsThePlayers) {
  std::filesystem::create_directories(root / "private");
  ::chmod((root / "private").c_str(), 0700);
  // The mode is set by a separate chmod because the umask would usually strip write bits from
  // 0777.
  std::filesystem::create_directories(root / "open");
  ::chmod((root / "open").c_str(), 0777);
  std::filesystem::create_symlink(root / "private", root / "link");
  { std::ofstream(root / "file") << "not a folder"; }
  struct Case {
    std::filesystem::path folder;
    bool keepsProgress;
    bool isPrivate;
    const char* said;
    LogLevel level;
  };
  // The link leads to a 0700 folder, so being a link is its only fault. Below "file", mkdir fails
  // because the parent is not a folder.
  const Case cases[] = {
      {root / "open", true, false, "can be written by other users", LogLevel::Warning},
      {root / "link", true, false, "is a symbolic link", LogLevel::Warning},
      {root / "file" / "slidepaint", false, false, "cannot create", LogLevel::Error},
      {root / "file", false, false, "is not a folder", LogLevel::Error},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so the count of one entry covers this call alone.
    log->Clear();
    const DataFolder prepared = PrepareDataFolder(c.folder);
    EXPECT_EQ(prepared.keepsProgress, c.keepsProgress) << c.folder;
    EXPECT_EQ(prepared.isPrivate, c.isPrivate) << c.folder;
    ASSERT_EQ(log->Entries().size(), 1u) << c.folder;
    EXPECT_TRUE(log->Contains(c.said, c.level)) << c.folder;
    EXPECT_TRUE(log->Contains(c.folder.string(), c.level)) << c.folder;
  }
  EXPECT_EQ(ModeOf(root / "open"), 0777u) << "the player's own choice of mode is left alone";
}

TEST_F(DataFolderTest, AFolderOfAnotherUserKeepsNoProgress) {
  // Only root may give a folder away with chown, so other users skip the test.
  if (::geteuid() != 0) GTEST_SKIP() << "making a folder of another user needs root";
  std::filesystem::create_directories(root / "theirs");
  ASSERT_EQ(::chown((root / "theirs").c_str(), 65534, 65534), 0);
  const DataFolder prepared = PrepareDataFolder(root / "theirs");
  EXPECT_FALSE(prepared.keepsProgress);
  EXPECT_TRUE(log->Contains("belongs to another user", LogLevel::Error));
}

}  // namespace
}  // namespace engine
