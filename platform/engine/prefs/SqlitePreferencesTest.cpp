#include "engine/prefs/SqlitePreferences.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferences.h"

extern char** environ;

namespace engine {
namespace {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// ---- The contract both stores keep ----

template <class Store>
struct StoreFactory;

template <>
struct StoreFactory<MemoryPreferences> {
  TempDir dir;
  std::unique_ptr<IPreferences> Make() { return std::make_unique<MemoryPreferences>(); }
};

template <>
struct StoreFactory<SqlitePreferences> {
  TempDir dir;
  std::unique_ptr<IPreferences> Make() { return std::make_unique<SqlitePreferences>(dir.Path() / "prefs.sqlite"); }
};

template <class Store>
class PreferencesContractTest : public testing::Test {
 protected:
  StoreFactory<Store> factory;
  std::unique_ptr<IPreferences> store = factory.Make();
};

using Stores = testing::Types<MemoryPreferences, SqlitePreferences>;
TYPED_TEST_SUITE(PreferencesContractTest, Stores);

TYPED_TEST(PreferencesContractTest, ValuesComeBackExactlyUnderExactKeys) {
  IPreferences& prefs = *this->store;
  prefs.SetInt("min", INT32_MIN);
  prefs.SetInt("max", INT32_MAX);
  prefs.SetFloat("tiny", FLT_TRUE_MIN);
  prefs.SetFloat("third", 1.0f / 3.0f);
  prefs.SetString("empty", "");
  const std::string withNul("a\0b\xC3\xA9", 5);
  prefs.SetString("bytes", withNul);
  prefs.SetString("Key", "upper");
  prefs.SetString("key", "lower");

  EXPECT_EQ(prefs.GetInt("min", 7), INT32_MIN);
  EXPECT_EQ(prefs.GetInt("max", 7), INT32_MAX);
  EXPECT_EQ(prefs.GetFloat("tiny", 7.0f), FLT_TRUE_MIN);
  EXPECT_EQ(prefs.GetFloat("third", 7.0f), 1.0f / 3.0f);
  EXPECT_EQ(prefs.GetString("empty", "default"), "");
  EXPECT_TRUE(prefs.HasKey("empty"));
  EXPECT_EQ(prefs.GetString("bytes"), withNul);
  EXPECT_EQ(prefs.GetString("Key"), "upper");
  EXPECT_EQ(prefs.GetString("key"), "lower");
  EXPECT_FALSE(prefs.HasKey("KEY"));

  // Views without a data pointer are still empty texts, and a NaN comes back as a NaN.
  prefs.SetInt(std::string_view{}, 9);
  prefs.SetString("none", std::string_view{});
  prefs.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  prefs.SetFloat("inf", -std::numeric_limits<float>::infinity());
  EXPECT_EQ(prefs.GetInt("", 7), 9);
  EXPECT_TRUE(prefs.HasKey(std::string_view{}));
  EXPECT_EQ(prefs.GetString("none", "default"), "");
  EXPECT_TRUE(std::isnan(prefs.GetFloat("nan", 7.0f)));
  EXPECT_EQ(prefs.GetFloat("inf", 7.0f), -std::numeric_limits<float>::infinity());
}

TYPED_TEST(PreferencesContractTest, MissingOrMistypedKeysGiveTheCallersDefault) {
  IPreferences& prefs = *this->store;
  prefs.SetInt("int", 5);
  prefs.SetFloat("float", 2.5f);
  prefs.SetString("text", "12");

  EXPECT_EQ(prefs.GetInt("absent", -1), -1);
  EXPECT_EQ(prefs.GetFloat("absent", -1.5f), -1.5f);
  EXPECT_EQ(prefs.GetString("absent", "none"), "none");
  EXPECT_EQ(prefs.GetInt("float", -1), -1);
  EXPECT_EQ(prefs.GetInt("text", -1), -1);
  EXPECT_EQ(prefs.GetFloat("int", -1.5f), -1.5f);
  EXPECT_EQ(prefs.GetFloat("text", -1.5f), -1.5f);
  EXPECT_EQ(prefs.GetString("int", "none"), "none");
  EXPECT_EQ(prefs.GetString("float", "none"), "none");

  // A new set replaces the type as well as the value.
  prefs.SetString("int", "now text");
  EXPECT_EQ(prefs.GetInt("int", -1), -1);
  EXPECT_EQ(prefs.GetString("int"), "now text");
}

TYPED_TEST(PreferencesContractTest, DeleteKeyAndDeleteAllRemoveKeys) {
  IPreferences& prefs = *this->store;
  prefs.SetInt("a", 1);
  prefs.SetString("b", "2");
  prefs.DeleteKey("a");
  prefs.DeleteKey("never there");
  EXPECT_FALSE(prefs.HasKey("a"));
  EXPECT_EQ(prefs.GetInt("a", 9), 9);
  EXPECT_TRUE(prefs.HasKey("b"));
  prefs.DeleteAll();
  EXPECT_FALSE(prefs.HasKey("b"));
  prefs.SetInt("a", 3);
  prefs.Save();
  EXPECT_EQ(prefs.GetInt("a"), 3);
}

// ---- The file store ----

TEST(SqlitePreferencesTest, ReopenedFileHasEveryValueAndUsesWal) {
  TempDir dir;
  const fs::path file = dir.Path() / "nested" / "prefs.sqlite";
  {
    SqlitePreferences prefs(file);
    EXPECT_EQ(prefs.Path(), file);
    prefs.SetInt("level", 12);
    prefs.SetFloat("volume", 0.8f);
    prefs.SetString("name", "Ada");
    prefs.SetInt("gone", 1);
    prefs.DeleteKey("gone");
  }
  SqlitePreferences reopened(file);
  EXPECT_EQ(reopened.GetInt("level"), 12);
  EXPECT_EQ(reopened.GetFloat("volume"), 0.8f);
  EXPECT_EQ(reopened.GetString("name"), "Ada");
  EXPECT_FALSE(reopened.HasKey("gone"));
  EXPECT_TRUE(reopened.SetAsidePath().empty());

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

// Run only as the child of KilledWriterKeepsCommittedChanges: writes, tells the parent, waits to be killed.
TEST(SqlitePreferencesChild, DISABLED_WriteThenWaitForKill) {
  const char* file = std::getenv("BW_PREFS_CHILD_FILE");
  const char* fd = std::getenv("BW_PREFS_CHILD_FD");
  if (file == nullptr || fd == nullptr) GTEST_SKIP() << "only run by the kill test";
  SqlitePreferences prefs{fs::path(file)};
  prefs.SetInt("coins", 1234);
  prefs.SetString("skin", "ball_07");
  prefs.DeleteKey("results");
  const char done = 'k';
  ASSERT_EQ(write(std::atoi(fd), &done, 1), 1);
  for (;;) pause();
}

TEST(SqlitePreferencesTest, KilledWriterKeepsCommittedChanges) {
  TempDir dir;
  const fs::path file = dir.Path() / "prefs.sqlite";
  SqlitePreferences(file).SetString("results", "unpaid");

  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  // Everything the child needs is built before fork(): only exec follows it.
  char exe[PATH_MAX] = {};
  ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
  std::vector<std::string> arguments = {exe, "--gtest_filter=SqlitePreferencesChild.DISABLED_WriteThenWaitForKill",
                                        "--gtest_also_run_disabled_tests"};
  std::vector<std::string> environment = {"BW_PREFS_CHILD_FILE=" + file.string(),
                                          "BW_PREFS_CHILD_FD=" + std::to_string(pipeEnds[1])};
  for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
  std::vector<char*> argv, envp;
  for (auto& a : arguments) argv.push_back(a.data());
  for (auto& e : environment) envp.push_back(e.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeEnds[0]);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    execve(exe, argv.data(), envp.data());
    _exit(127);
  }
  close(pipeEnds[1]);
  pollfd ready{pipeEnds[0], POLLIN, 0};
  const bool signalled = poll(&ready, 1, 20'000) == 1;
  char byte = 0;
  const bool wrote = signalled && read(pipeEnds[0], &byte, 1) == 1;
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(pipeEnds[0]);
  ASSERT_TRUE(wrote) << "the child never reported its writes";
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  SqlitePreferences fresh(file);
  EXPECT_EQ(fresh.GetInt("coins"), 1234);
  EXPECT_EQ(fresh.GetString("skin"), "ball_07");
  EXPECT_FALSE(fresh.HasKey("results")) << "a deletion must be as durable as a write";
  EXPECT_FALSE(fs::exists(file.string() + "-wal.opening")) << "the safety copy of the log goes once the open succeeds";
}

TEST(SqlitePreferencesTest, DamagedFileIsSetAsideAndTheStoreStartsFresh) {
  // A real store with enough rows to span several pages, so truncating it loses tables.
  TempDir source;
  const fs::path healthy = source.Path() / "healthy.sqlite";
  {
    SqlitePreferences prefs(healthy);
    for (int i = 0; i < 300; ++i) prefs.SetString("key" + std::to_string(i), std::string(200, 'x'));
  }
  const std::string database = ReadBytes(healthy);
  ASSERT_GT(database.size(), 16'384u);
  std::string garbage(4096, '\0');
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 131 + 7);

  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"garbage bytes", garbage},
      {"text file", "{\"level\": 3}\n"},
      {"truncated inside the header", database.substr(0, 50)},
      {"truncated body", database.substr(0, database.size() / 2)},
      {"scrambled pages", database.substr(0, 8192) + garbage + database.substr(8192 + garbage.size())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir.Path() / "prefs.sqlite";
    WriteBytes(file, c.bytes);
    // A log left by the damaged file belongs to it; replayed into a fresh file it would do harm.
    const fs::path wal = file.string() + "-wal";
    WriteBytes(wal, "leftover log");
    auto sink = std::make_shared<CapturingLogSink>();
    ScopedLogSink scoped(sink);

    SqlitePreferences prefs(file);
    const fs::path aside = prefs.SetAsidePath();
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(aside.parent_path(), file.parent_path());
    EXPECT_EQ(aside.filename().string().rfind("prefs.sqlite.damaged-", 0), 0u) << aside;
    EXPECT_EQ(ReadBytes(aside), c.bytes) << "the damaged file is kept as it was";
    EXPECT_EQ(ReadBytes(aside.string() + "-wal"), "leftover log");
    EXPECT_TRUE(sink->Contains(file.string(), LogLevel::Error));
    EXPECT_TRUE(sink->Contains(aside.string(), LogLevel::Error));

    EXPECT_EQ(prefs.Path(), file);
    prefs.SetInt("level", 4);
    EXPECT_EQ(SqlitePreferences(file).GetInt("level"), 4);
  }
}

TEST(SqlitePreferencesTest, EmptyFileIsAFreshStoreNotDamage) {
  TempDir dir;
  const fs::path file = dir.Path() / "prefs.sqlite";
  WriteBytes(file, "");
  SqlitePreferences prefs(file);
  EXPECT_TRUE(prefs.SetAsidePath().empty());
  prefs.SetInt("level", 2);
  EXPECT_EQ(prefs.GetInt("level"), 2);
}

TEST(SqlitePreferencesTest, FileLockedByAnotherProcessIsLeftAlone) {
  TempDir dir;
  const fs::path file = dir.Path() / "prefs.sqlite";
  SqlitePreferences(file).SetInt("coins", 77);
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
            SQLITE_OK);
  {
    auto sink = std::make_shared<CapturingLogSink>();
    ScopedLogSink scoped(sink);
    SqlitePreferences blocked(file);
    EXPECT_TRUE(blocked.SetAsidePath().empty()) << "a busy file is not a damaged one";
    EXPECT_TRUE(blocked.Path().empty());
    EXPECT_TRUE(sink->Contains(file.string(), LogLevel::Error));
    blocked.SetInt("coins", 1);
  }
  sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  EXPECT_EQ(SqlitePreferences(file).GetInt("coins"), 77);
}

TEST(SqlitePreferencesTest, UnopenableLocationFallsBackToMemoryAndSaysSo) {
  TempDir dir;
  WriteBytes(dir.Path() / "not-a-directory", "x");
  const fs::path file = dir.Path() / "not-a-directory" / "prefs.sqlite";
  auto sink = std::make_shared<CapturingLogSink>();
  ScopedLogSink scoped(sink);

  SqlitePreferences prefs(file);
  EXPECT_TRUE(prefs.Path().empty());
  EXPECT_TRUE(sink->Contains(file.string(), LogLevel::Error));
  prefs.SetInt("level", 6);
  EXPECT_EQ(prefs.GetInt("level"), 6);
  EXPECT_EQ(ReadBytes(dir.Path() / "not-a-directory"), "x");
}

}  // namespace
}  // namespace engine
