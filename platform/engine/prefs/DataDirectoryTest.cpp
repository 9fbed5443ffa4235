#include "engine/prefs/DataDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/prefs/SqlitePreferences.h"

namespace engine {
namespace {

// Sets or clears one environment variable for a scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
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
  std::optional<std::string> previous_;
};

TEST(DataDirectoryTest, OverrideThenXdgThenHome) {
  struct Case {
    const char* overrideDir;
    const char* xdg;
    const char* home;
    const char* expected;
  };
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
  ScopedEnv overrideDir("SLIDEPAINT_DATA_DIR", nullptr);
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  ScopedEnv home("HOME", nullptr);
  auto sink = std::make_shared<CapturingLogSink>();
  ScopedLogSink scoped(sink);
  EXPECT_EQ(DefaultDataDirectory().filename(), "slidepaint") << "somewhere to write even without HOME";
  EXPECT_TRUE(sink->Contains("neither XDG_DATA_HOME nor HOME is set", LogLevel::Warning));
}

TEST(DataDirectoryTest, DefaultStoreLivesInTheDataDirectory) {
  std::string pattern = (std::filesystem::temp_directory_path() / "data-dir-XXXXXX").string();
  const std::filesystem::path root = mkdtemp(pattern.data());
  const std::filesystem::path dataDir = root / "slidepaint";
  {
    ScopedEnv overrideDir("SLIDEPAINT_DATA_DIR", dataDir.c_str());
    SqlitePreferences prefs;
    EXPECT_EQ(prefs.Path(), dataDir / "preferences.sqlite");
    prefs.SetInt("level", 3);
  }
  EXPECT_TRUE(std::filesystem::exists(dataDir / "preferences.sqlite"));
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace engine
