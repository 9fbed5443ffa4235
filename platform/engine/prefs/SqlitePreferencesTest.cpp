/*
 * Checks the memory and SQLite preference stores against one shared set of expectations, then puts
 * the SQLite store's file through closing, a killed process, damage, locks, full disks and
 * withheld permissions. A file test typically prepares a file with one store or with raw SQLite,
 * changes its surroundings, opens a store on it, and compares values, WriteProblem(), the captured
 * log and the files left in the folder. Several helpers undo their effect in their destructors, so
 * declaration order matters: folder or disk first, then the user switch or sync counter, then the
 * store. The user switch and the sync counter change state of the whole process, so these tests
 * cannot run side by side in one process.
 */
#include "engine/prefs/SqlitePreferences.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cerrno>
#include <cmath>
#include <functional>
#include <limits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferences.h"

// POSIX leaves this declaration to the program. The kill test copies it so that its child keeps
// the parent's environment.
extern char** environ;

namespace engine {
namespace {

namespace fs = std::filesystem;

// A new folder per object, removed with its contents at the end of the scope. Declare it before
// anything that keeps files open in it, so that those are closed first.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs the string's own writable buffer. It
    // creates the folder with access for its owner only.
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    // The overload taking an error code does not report failures by throwing, which would end the
    // process if it happened in a destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened yields an empty string, so a caller comparing with non-empty
  // bytes also learns that the file exists.
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  // The temporary stream is flushed and closed at the end of this statement, so the bytes are in
  // the file when the function returns. Empty bytes still create the file.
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

// Each Make() opens the same path, so a second call would give another connection to the same file
// rather than an empty store.
template <>
struct StoreFactory<SqlitePreferences> {
  TempDir dir;
  std::unique_ptr<IPreferences> Make() { return std::make_unique<SqlitePreferences>(dir.Path() / "prefs.sqlite"); }
};

// Runs each contract test on a new store. The factory must stay declared before the store: the
// store's initializer uses it, and the reverse order of destruction closes the store before its
// folder is removed.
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
  // The smallest positive float is subnormal, so a store that rounds or flushes small values to
  // zero fails here.
  prefs.SetFloat("tiny", FLT_TRUE_MIN);
  prefs.SetFloat("third", 1.0f / 3.0f);
  prefs.SetString("empty", "");
  // The length is given because the text holds a NUL: 'a', NUL, 'b' and two bytes of UTF-8 make 5.
  // Without it the string would end at the NUL and hold only "a".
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
  // SQLite turns a NaN bound as a double into NULL, so the file store needs a way to tell it from
  // a missing number. The check below uses isnan because a NaN is unequal even to itself.
  prefs.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  prefs.SetFloat("inf", -std::numeric_limits<float>::infinity());
  // The value was set under a view with a null pointer and is read under "", so both must name the
  // same key.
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
  // The text looks like a number on purpose: a store that converted it would return 12 below
  // instead of the default -1.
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
  // The old integer 5 must be gone, not merely hidden behind the new text, or this would return 5.
  EXPECT_EQ(prefs.GetInt("int", -1), -1);
  EXPECT_EQ(prefs.GetString("int"), "now text");
}

TYPED_TEST(PreferencesContractTest, DeleteKeyAndDeleteAllRemoveKeys) {
  IPreferences& prefs = *this->store;
  prefs.SetInt("a", 1);
  prefs.SetString("b", "2");
  prefs.DeleteKey("a");
  // Deleting an absent key must leave the other keys alone, as the check on "b" shows.
  prefs.DeleteKey("never there");
  EXPECT_FALSE(prefs.HasKey("a"));
  EXPECT_EQ(prefs.GetInt("a", 9), 9);
  EXPECT_TRUE(prefs.HasKey("b"));
  prefs.DeleteAll();
  EXPECT_FALSE(prefs.HasKey("b"));
  // The store must stay usable after DeleteAll, and a key deleted earlier must accept a new value.
  prefs.SetInt("a", 3);
  prefs.Save();
  EXPECT_EQ(prefs.GetInt("a"), 3);
}

// Each case seeds one key through before, raises it to value and expects the larger of the two
// integers. A missing or non-integer value places no lower bound on the result.
TYPED_TEST(PreferencesContractTest, SetIntAtLeastNeverLowersAStoredInt) {
  IPreferences& prefs = *this->store;
  struct Case {
    const char* name;
    std::function<void(IPreferences&, const std::string&)> before;
    std::int32_t value, expected;
  };
  // For example, 9 stored and 5 asked keeps 9, while 3 stored becomes 5. The text "12" does not
  // count as the integer 12: it is replaced by 5. The negative case catches a store that treats
  // the floor as 0.
  const Case cases[] = {
      {"missing", [](IPreferences&, const std::string&) {}, 5, 5},
      {"larger stored", [](IPreferences& p, const std::string& k) { p.SetInt(k, 9); }, 5, 9},
      {"smaller stored", [](IPreferences& p, const std::string& k) { p.SetInt(k, 3); }, 5, 5},
      {"equal", [](IPreferences& p, const std::string& k) { p.SetInt(k, 5); }, 5, 5},
      {"negative", [](IPreferences& p, const std::string& k) { p.SetInt(k, INT32_MIN); }, -1, -1},
      {"text stored", [](IPreferences& p, const std::string& k) { p.SetString(k, "12"); }, 5, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one store, so each needs its own key to start from a known state.
    const std::string key = std::string("k_") + c.name;
    c.before(prefs, key);
    EXPECT_TRUE(prefs.SetIntAtLeast(key, c.value));
    // The default -100 is not an expected result of any case, so a key left missing or with the
    // wrong type cannot pass unnoticed.
    EXPECT_EQ(prefs.GetInt(key, -100), c.expected);
  }
  EXPECT_EQ(prefs.WriteProblem(), "");
}

// ---- The file store ----

TEST(SqlitePreferencesTest, ReopenedFileHasEveryValueAndUsesWal) {
  TempDir dir;
  // The "nested" folder does not exist yet, so this also checks that the constructor creates it.
  const fs::path file = dir.Path() / "nested" / "prefs.sqlite";
  {
    // The inner scope destroys this store before the next one opens, so the values read later come
    // from the file and not from this object.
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
  // WAL mode is recorded in the database file, so a plain connection that sets nothing itself
  // reports what the store chose.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  // The column text belongs to the statement and is valid only until it is finalized, so it is
  // compared first.
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

// Run only as the child of KilledWriterKeepsCommittedChanges: writes, tells the parent, waits to be killed.
TEST(SqlitePreferencesChild, DISABLED_WriteThenWaitForKill) {
  // Without both variables the test skips. Otherwise a run that includes disabled tests would
  // reach the endless wait below and hang.
  const char* file = std::getenv("BW_PREFS_CHILD_FILE");
  const char* fd = std::getenv("BW_PREFS_CHILD_FD");
  if (file == nullptr || fd == nullptr) GTEST_SKIP() << "only run by the kill test";
  SqlitePreferences prefs{fs::path(file)};
  prefs.SetInt("coins", 1234);
  prefs.SetString("skin", "ball_07");
  // The parent stored this key beforehand, so the deletion has a row to remove.
  prefs.DeleteKey("results");
  const char done = 'k';
  // The byte is sent only after all three calls have returned, so whatever they promise must
  // already hold when the parent kills this process.
  ASSERT_EQ(write(std::atoi(fd), &done, 1), 1);
  // The store is still alive here and SIGKILL runs no destructors, so no orderly close can save
  // the changes.
  for (;;) pause();
}

// Runs this same test program as a child that writes and reports through a pipe, kills it, then
// reads the file with a new store. A separate process is needed because destroying a store in this
// one would close it properly.
TEST(SqlitePreferencesTest, KilledWriterKeepsCommittedChanges) {
  TempDir dir;
  const fs::path file = dir.Path() / "prefs.sqlite";
  // The temporary store is gone at the end of this statement, so the child does not share the file
  // with a connection of the parent.
  SqlitePreferences(file).SetString("results", "unpaid");

  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  // Everything the child needs is built before fork(): only exec follows it.
  char exe[PATH_MAX] = {};
  // readlink adds no terminating NUL. The zeroed buffer and the size reduced by one guarantee that
  // one remains.
  ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
  std::vector<std::string> arguments = {exe, "--gtest_filter=SqlitePreferencesChild.DISABLED_WriteThenWaitForKill",
                                        "--gtest_also_run_disabled_tests"};
  // The child's variables come before the inherited ones, so a lookup that takes the first match
  // finds these.
  std::vector<std::string> environment = {"BW_PREFS_CHILD_FILE=" + file.string(),
                                          "BW_PREFS_CHILD_FD=" + std::to_string(pipeEnds[1])};
  for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
  // These arrays hold pointers into the strings above, so neither vector of strings may change
  // after this point. execve also needs the null entry that ends each array.
  std::vector<char*> argv, envp;
  for (auto& a : arguments) argv.push_back(a.data());
  for (auto& e : environment) envp.push_back(e.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child keeps the write end, whose number it receives through the environment. Descriptors
    // from pipe() stay open across execve, so that number remains valid.
    close(pipeEnds[0]);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    execve(exe, argv.data(), envp.data());
    // Reached only when execve fails. _exit skips the exit handlers and buffered output that the
    // child copied from the parent.
    _exit(127);
  }
  // If the parent kept its write end, a child that died early would not close the pipe and poll
  // would wait the full 20 seconds. With it closed, poll wakes at once, read returns 0 and wrote
  // is false.
  close(pipeEnds[1]);
  pollfd ready{pipeEnds[0], POLLIN, 0};
  const bool signalled = poll(&ready, 1, 20'000) == 1;
  char byte = 0;
  const bool wrote = signalled && read(pipeEnds[0], &byte, 1) == 1;
  // Kill and wait come before the assertions, since a failing ASSERT returns and would leave the
  // child running or unreaped.
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(pipeEnds[0]);
  ASSERT_TRUE(wrote) << "the child never reported its writes";
  // A child that ended by itself, for example by skipping or with status 127, closed nothing under
  // a kill and would prove nothing.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  SqlitePreferences fresh(file);
  EXPECT_EQ(fresh.GetInt("coins"), 1234);
  EXPECT_EQ(fresh.GetString("skin"), "ball_07");
  EXPECT_FALSE(fresh.HasKey("results")) << "a deletion must be as durable as a write";
  EXPECT_FALSE(fs::exists(file.string() + "-wal.opening")) << "the safety copy of the log goes once the open succeeds";
}

// Two processes on one file are two connections; the raise is decided inside the write.
TEST(SqlitePreferencesTest, RaiseComparesWithWhatAnotherConnectionStored) {
  TempDir dir;
  const fs::path file = dir.Path() / "prefs.sqlite";
  SqlitePreferences first(file);
  SqlitePreferences second(file);
  EXPECT_TRUE(first.SetIntAtLeast("level", 30));
  // The second store was opened before 30 was written. If it decided from what it knew at open,
  // the key would look missing and 12 would replace 30.
  EXPECT_TRUE(second.SetIntAtLeast("level", 12));
  EXPECT_EQ(first.GetInt("level"), 30);
  EXPECT_TRUE(second.SetIntAtLeast("level", 31));
  // The first store must also see the other connection's raise without being reopened.
  EXPECT_EQ(first.GetInt("level"), 31);
}

TEST(SqlitePreferencesTest, DamagedFileIsSetAsideAndTheStoreStartsFresh) {
  // A real store with enough rows to span several pages, so truncating it loses tables.
  TempDir source;
  const fs::path healthy = source.Path() / "healthy.sqlite";
  {
    SqlitePreferences prefs(healthy);
    // The values alone take 300 * 200 = 60,000 bytes, well over the 16,384 required below.
    for (int i = 0; i < 300; ++i) prefs.SetString("key" + std::to_string(i), std::string(200, 'x'));
  }
  const std::string database = ReadBytes(healthy);
  // Confirms that the rows reached the main file and not just its log, and that the scrambled
  // case, which uses offsets up to 8192 + 4096 = 12,288, has bytes left to keep after the garbage.
  ASSERT_GT(database.size(), 16'384u);
  std::string garbage(4096, '\0');
  // A fixed formula instead of random numbers gives the same bytes on every run, so a failure can
  // be repeated.
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 131 + 7);

  struct Case {
    const char* name;
    std::string bytes;
  };
  // The cases range from files with no valid header to ones only a check of the whole content can
  // reject. The scrambled case keeps its first 8192 bytes and its total size and replaces just the
  // 4096 bytes from there, so looking at the header or the length would not reveal it.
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
    // rfind with position 0 can match only at the start, so a result of 0 means the name begins
    // with this prefix.
    EXPECT_EQ(aside.filename().string().rfind("prefs.sqlite.damaged-", 0), 0u) << aside;
    EXPECT_EQ(ReadBytes(aside), c.bytes) << "the damaged file is kept as it was";
    // The log must move under the matching name, so that the damaged pair stays together and the
    // fresh database does not meet a foreign log.
    EXPECT_EQ(ReadBytes(aside.string() + "-wal"), "leftover log");
    EXPECT_TRUE(sink->Contains(file.string(), LogLevel::Error));
    EXPECT_TRUE(sink->Contains(aside.string(), LogLevel::Error));

    EXPECT_EQ(prefs.Path(), file);
    prefs.SetInt("level", 4);
    // A second store reads the value through the file while the first is still open, so a value
    // kept only in the first one's memory would fail here.
    EXPECT_EQ(SqlitePreferences(file).GetInt("level"), 4);
  }
}

TEST(SqlitePreferencesTest, EmptyFileIsAFreshStoreNotDamage) {
  TempDir dir;
  const fs::path file = dir.Path() / "prefs.sqlite";
  // SQLite accepts a file of zero bytes as an empty database, so the store must not treat it as
  // corrupt.
  WriteBytes(file, "");
  SqlitePreferences prefs(file);
  EXPECT_TRUE(prefs.SetAsidePath().empty());
  prefs.SetInt("level", 2);
  EXPECT_EQ(prefs.GetInt("level"), 2);
}

TEST(SqlitePreferencesTest, FileLockedByAnotherProcessIsReadAndLeftAlone) {
  TempDir dir;
  const fs::path file = dir.Path() / "prefs.sqlite";
  SqlitePreferences(file).SetInt("coins", 77);
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
  // In exclusive locking mode a connection keeps its file locks after COMMIT as well, so the file
  // stays blocked until the holder is closed.
  ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
            SQLITE_OK);
  {
    auto sink = std::make_shared<CapturingLogSink>();
    ScopedLogSink scoped(sink);
    SqlitePreferences blocked(file);
    EXPECT_TRUE(blocked.SetAsidePath().empty()) << "a busy file is not a damaged one";
    EXPECT_EQ(blocked.GetInt("coins"), 77);
    EXPECT_THAT(blocked.WriteProblem(), testing::HasSubstr("another program"));
    EXPECT_TRUE(sink->Contains(file.string(), LogLevel::Error));
    // The store goes out of scope while the lock is still held, so this change cannot reach the
    // file. The 77 read at the end depends on that order.
    EXPECT_FALSE(blocked.SetInt("coins", 1));
  }
  sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  EXPECT_EQ(SqlitePreferences(file).GetInt("coins"), 77);
}

TEST(SqlitePreferencesTest, UnopenableLocationFallsBackToMemoryAndSaysSo) {
  TempDir dir;
  // A regular file where a folder is needed stops root too, which permission bits would not.
  WriteBytes(dir.Path() / "not-a-directory", "x");
  const fs::path file = dir.Path() / "not-a-directory" / "prefs.sqlite";
  auto sink = std::make_shared<CapturingLogSink>();
  ScopedLogSink scoped(sink);

  SqlitePreferences prefs(file);
  EXPECT_TRUE(prefs.Path().empty());
  EXPECT_TRUE(sink->Contains(file.string(), LogLevel::Error));
  prefs.SetInt("level", 6);
  EXPECT_EQ(prefs.GetInt("level"), 6);
  // The file in the way must be neither replaced by a folder nor altered.
  EXPECT_EQ(ReadBytes(dir.Path() / "not-a-directory"), "x");
}

// ---- A hostile machine: full disks, read-only files and folders, things in the way ----

// A tmpfs of a few KiB: a disk that really fills up. Mounting needs root, as CI runs; elsewhere the
// tests that need it are skipped with the reason.
class SmallDisk {
 public:
  // The size is in KiB, and mode 0777 lets the plain user create and remove files at the top of
  // the disk. root_ is built from dir_, which must therefore stay declared first.
  explicit SmallDisk(int kib) : root_(dir_.Path() / "disk") {
    fs::create_directory(root_);
    const std::string size = "size=" + std::to_string(kib) + "k,mode=0777";
    // A refused mount is only recorded, so that each test can decide to skip or to carry on
    // without the disk.
    mounted_ = mount("tmpfs", root_.c_str(), "tmpfs", 0, size.c_str()) == 0;
  }
  ~SmallDisk() {
    // A lazy unmount succeeds even when a file on the disk is still open. It runs before dir_ is
    // destroyed, so the folder is no longer a mount point when it is removed.
    if (mounted_) umount2(root_.c_str(), MNT_DETACH);
  }
  bool Mounted() const { return mounted_; }
  const fs::path& Root() const { return root_; }
  // Takes every free byte.
  void Fill() {
    const int fd = open((root_ / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    const std::string block(4096, 'f');
    // Whole blocks go first, then single bytes take what a block no longer fits into. Both loops
    // end when write reports an error, and appending lets a second call carry on after an existing
    // filler.
    while (write(fd, block.data(), block.size()) > 0) {
    }
    while (write(fd, "f", 1) == 1) {
    }
    close(fd);
  }
  void Free() { fs::remove(root_ / "filler"); }

 private:
  TempDir dir_;
  fs::path root_;
  bool mounted_ = false;
};

// Root ignores permission bits, so a read-only file only refuses root when the test runs as
// another user: the effective ids switch for the guard's life (all threads, as glibc does it).
class AsPlainUser {
 public:
  static constexpr uid_t kNobody = 65534;
  explicit AsPlainUser(const fs::path& ownedDir) : switched_(geteuid() == 0) {
    if (!switched_) return;
    // The temporary folders above it are root's own; the other user must be able to pass through.
    for (fs::path up = ownedDir.parent_path(); up.has_filename() && up != fs::temp_directory_path(); up = up.parent_path()) {
      // Folders from mkdtemp admit only their owner. For /tmp/prefs-test-abc/data the loop changes
      // only prefs-test-abc and stops at /tmp. Execute permission alone lets others pass through
      // without listing the folder.
      fs::permissions(up, fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::add);
    }
    // The order is fixed: the folder is handed over while still root, and the group changes before
    // the user because afterwards the process may no longer set it.
    EXPECT_EQ(chown(ownedDir.c_str(), kNobody, kNobody), 0);
    EXPECT_EQ(setegid(kNobody), 0);
    EXPECT_EQ(seteuid(kNobody), 0);
  }
  ~AsPlainUser() {
    if (!switched_) return;
    // The user comes back first, since the right to restore the group returns with it. This works
    // because only the effective ids were switched and the real one is still root.
    EXPECT_EQ(seteuid(0), 0);
    EXPECT_EQ(setegid(0), 0);
  }
  // A copy would switch back to root at its own end, while the first guard is still meant to be in
  // force.
  AsPlainUser(const AsPlainUser&) = delete;
  AsPlainUser& operator=(const AsPlainUser&) = delete;

 private:
  bool switched_;
};

// A store in a folder of its own, used as the plain user.
struct PlainUserStore {
  // The members below are initialized from top to bottom, and that order does the setup: the
  // folder must exist before the guard hands it over. In reverse, the guard returns to root before
  // outer deletes the tree.
  TempDir outer;
  fs::path dir = outer.Path() / "data";
  bool made = fs::create_directory(dir);
  AsPlainUser user{dir};
  fs::path file = dir / "prefs.sqlite";
};

int ErrorsNaming(const CapturingLogSink& sink, const fs::path& file) {
  int count = 0;
  // The condition counts as 1 or 0, so only entries that are errors and also name the file are
  // added.
  for (const auto& entry : sink.Entries()) count += entry.level == LogLevel::Error && entry.message.find(file.string()) != std::string::npos;
  return count;
}

// Looks only at names directly in dir, which is enough because a damaged file is moved next to the
// original.
bool AnythingSetAside(const fs::path& dir) {
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().find("damaged") != std::string::npos) return true;
  return false;
}

// Each case saves level 42, makes the file unwritable with refuse, and expects a store to read it,
// keep changes in memory and log once. After allow, the next change must carry the kept ones to
// the file, which a new store then confirms.
TEST(SqlitePreferencesTest, MachineProblemsKeepTheFileReadItSayOnceAndSaveOnceItCanWrite) {
  struct Case {
    const char* name;
    bool needsSmallDisk;
    std::function<void(const fs::path& file, SmallDisk& disk)> refuse;
    std::function<void(const fs::path& file, SmallDisk& disk)> allow;
    const char* problem;
  };
  const auto wal = [](const fs::path& file) { return fs::path(file.string() + "-wal"); };
  const Case cases[] = {
      {"full disk at launch", true, [](const fs::path&, SmallDisk& disk) { disk.Fill(); },
       [](const fs::path&, SmallDisk& disk) { disk.Free(); }, "the disk is full"},
      {"log path is a directory", false, [&](const fs::path& file, SmallDisk&) { fs::create_directory(wal(file)); },
       [&](const fs::path& file, SmallDisk&) { fs::remove(wal(file)); }, "\"prefs.sqlite-wal\" next to the progress file is not a file"},
      {"read-only file", false,
       [](const fs::path& file, SmallDisk&) { fs::permissions(file, fs::perms::owner_read | fs::perms::group_read); },
       [](const fs::path& file, SmallDisk&) { fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write); },
       "the progress file is read-only"},
      {"read-only folder", false,
       [](const fs::path& file, SmallDisk&) {
         fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
       },
       [](const fs::path& file, SmallDisk&) { fs::permissions(file.parent_path(), fs::perms::owner_all); },
       "the folder of the progress file is read-only"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Built for every case because refuse and allow take it by reference, even where they ignore
    // it. Only the case that needs a full disk is skipped when the mount failed.
    SmallDisk disk(256);
    if (c.needsSmallDisk && !disk.Mounted()) {
      std::printf("skipped \"%s\": mounting a small tmpfs needs root\n", c.name);
      continue;
    }
    TempDir outer;
    const fs::path dir = c.needsSmallDisk ? disk.Root() / "data" : outer.Path() / "data";
    fs::create_directory(dir);
    // Declared after both possible parents of dir, so root's ids are back before the disk is
    // unmounted and the folder removed.
    AsPlainUser user(dir);
    const fs::path file = dir / "prefs.sqlite";
    SqlitePreferences(file).SetInt("level", 42);
    c.refuse(file, disk);
    {
      auto sink = std::make_shared<CapturingLogSink>();
      ScopedLogSink scoped(sink);
      SqlitePreferences prefs(file);
      EXPECT_TRUE(prefs.SetAsidePath().empty()) << "a healthy file is never set aside";
      EXPECT_EQ(prefs.GetInt("level"), 42) << "the player's progress is read";
      EXPECT_EQ(prefs.WriteProblem(), c.problem);
      EXPECT_FALSE(prefs.SetInt("level", 43));
      EXPECT_FALSE(prefs.SetString("skin", "red"));
      // Even deleting a key that was not stored returns false while the file cannot be written.
      EXPECT_FALSE(prefs.DeleteKey("never"));
      EXPECT_EQ(prefs.GetInt("level"), 43) << "the session sees its own changes";
      // Four events could have logged here, the open and three refused changes, yet one entry is
      // allowed.
      EXPECT_EQ(ErrorsNaming(*sink, file), 1) << "said once, not per write";

      c.allow(file, disk);
      // This call sets only "coins", but it must also bring the earlier level 43 and skin "red" to
      // the file. The reopened store below checks all three.
      EXPECT_TRUE(prefs.SetInt("coins", 5)) << "the next change finds the file writable again";
      EXPECT_EQ(prefs.WriteProblem(), "");
      EXPECT_EQ(prefs.Path(), file);
    }
    SqlitePreferences reopened(file);
    EXPECT_EQ(reopened.WriteProblem(), "");
    EXPECT_EQ(reopened.GetInt("level"), 43);
    EXPECT_EQ(reopened.GetString("skin"), "red");
    EXPECT_EQ(reopened.GetInt("coins"), 5);
    EXPECT_FALSE(AnythingSetAside(dir));
  }
}

// A session that could not read the file played from defaults; once the file opens again its own
// values must win over those, and only what it lacked or a higher count comes from the session.
TEST(SqlitePreferencesTest, ChangesMadeWithoutTheFilesValuesNeverReplaceThem) {
  PlainUserStore store;
  const fs::path& file = store.file;
  {
    SqlitePreferences prefs(file);
    prefs.SetInt("coins", 1000);
    prefs.SetInt("level", 42);
    prefs.SetString("skin", "gold");
  }
  // The owner may still change the mode, so the plain user can take away all access here and give
  // it back further down.
  fs::permissions(file, fs::perms::none);
  SqlitePreferences prefs(file);
  EXPECT_EQ(prefs.WriteProblem(), "the progress file may not be read");
  EXPECT_TRUE(prefs.Path().empty());
  // Once the file can be read again, its 1000 coins beat this plain 5, the raise to 50 beats the
  // stored 42, the deletion of "skin" is dropped so "gold" remains, and "name", which the file
  // lacks, is taken from the session.
  EXPECT_FALSE(prefs.SetInt("coins", 5));
  EXPECT_FALSE(prefs.SetIntAtLeast("level", 50));
  EXPECT_FALSE(prefs.DeleteKey("skin"));
  EXPECT_FALSE(prefs.SetString("name", "Ada"));
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(prefs.SetInt("sound", 1));
  EXPECT_EQ(prefs.GetInt("coins"), 1000);
  EXPECT_EQ(prefs.GetInt("level"), 50);
  EXPECT_EQ(prefs.GetString("skin"), "gold");
  EXPECT_EQ(prefs.GetString("name"), "Ada");
  EXPECT_EQ(prefs.GetInt("sound"), 1);
}

TEST(SqlitePreferencesTest, FileThatFillsTheDiskMidSessionKeepsItsProgress) {
  SmallDisk disk(256);
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a small tmpfs needs root";
  const fs::path file = disk.Root() / "prefs.sqlite";
  auto sink = std::make_shared<CapturingLogSink>();
  ScopedLogSink scoped(sink);
  SqlitePreferences prefs(file);
  ASSERT_TRUE(prefs.SetInt("level", 7));
  disk.Fill();
  const std::string record(8192, 'r');
  bool refused = false;
  // Writes may still succeed for a while in space the store's files already occupy, so the loop
  // goes on until one is refused. Forty records of 8192 bytes are 327,680 bytes, more than the
  // 262,144 of the whole disk.
  for (int i = 0; i < 40 && !refused; ++i) refused = !prefs.SetString("record" + std::to_string(i), record);
  ASSERT_TRUE(refused) << "the disk never filled";
  EXPECT_EQ(prefs.WriteProblem(), "the disk is full");
  EXPECT_FALSE(prefs.SetInt("level", 8));
  EXPECT_EQ(prefs.GetInt("level"), 8);
  EXPECT_EQ(ErrorsNaming(*sink, file), 1);
  disk.Free();
  EXPECT_TRUE(prefs.SetInt("coins", 1));
  // Read through a second store: the refused level 8 must have reached the file along with
  // "coins", not merely live in the first store.
  EXPECT_EQ(SqlitePreferences(file).GetInt("level"), 8);
}

TEST(SqlitePreferencesTest, StaleReadOnlyIndexDoesNotPinAWritableFile) {
  PlainUserStore store;
  const fs::path& file = store.file;
  const fs::path index = file.string() + "-shm";
  SqlitePreferences(file).SetInt("level", 3);
  // SQLite gives a new "-shm" index the permissions of its database, so a session on a read-only
  // file can leave an index that stays read-only after the file itself is writable again.
  fs::permissions(file, fs::perms::owner_read);
  { SqlitePreferences readOnly(file); }
  ASSERT_TRUE(fs::exists(index)) << "the read-only session left no index; nothing to check";
  // AT_EACCESS asks for the effective user. A plain access check would use the real one, still
  // root under the guard, and find the index writable.
  ASSERT_NE(faccessat(AT_FDCWD, index.c_str(), W_OK, AT_EACCESS), 0) << "its index is writable anyway";

  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  SqlitePreferences prefs(file);
  EXPECT_EQ(prefs.WriteProblem(), "");
  EXPECT_TRUE(prefs.SetInt("level", 4));
  EXPECT_EQ(SqlitePreferences(file).GetInt("level"), 4);
}

TEST(SqlitePreferencesTest, OpeningOnAFullDiskNeedsNoRoomForACopyOfTheLog) {
  SmallDisk disk(1024);
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a small tmpfs needs root";
  const fs::path file = disk.Root() / "prefs.sqlite";
  // A session killed with 300 KiB of commits still in its log.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // Together with the disabled automatic checkpoint, this leaves every commit in the log when the
  // connection closes, as a killed process would.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  ASSERT_EQ(sqlite3_exec(db,
                         "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; CREATE TABLE preferences (key TEXT "
                         "PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // Sixty values of 4000 bytes make 240,000 bytes, above the 200,000 checked below. Each insert is
  // its own transaction, and type 2 is what GetString must accept as text.
  for (int i = 0; i < 60; ++i) {
    const std::string sql = "INSERT INTO preferences VALUES('k" + std::to_string(i) + "', 2, '" + std::string(4000, 'v') + "')";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  }
  sqlite3_close(db);
  ASSERT_GT(fs::file_size(file.string() + "-wal"), 200'000u);
  disk.Fill();

  SqlitePreferences prefs(file);
  EXPECT_TRUE(prefs.SetAsidePath().empty());
  // The last row committed is only in the log, so reading it shows that the whole log was taken
  // into account.
  EXPECT_EQ(prefs.GetString("k59"), std::string(4000, 'v'));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(disk.Root())) names.push_back(entry.path().filename().string());
  // The exact list catches a leftover copy of the log or a database set aside.
  EXPECT_THAT(names, testing::UnorderedElementsAre("prefs.sqlite", "prefs.sqlite-wal", "prefs.sqlite-shm", "filler"));
}

// Counts the disk syncs of every file SQLite opens, by standing in front of the default VFS.
struct SyncCounter {
  // Static because SQLite calls the methods through plain function pointers, with no room for a
  // counter object. Only one counter may therefore exist at a time.
  static inline int syncs = 0;  // on the thread that made the counter
  static inline std::thread::id counted;
  static inline sqlite3_vfs* real = nullptr;
  // Each file carries its own table: the store's writer thread calls through an open file's table
  // while the calling thread opens the next file, so a shared one rewritten on each open would
  // hand it the real methods for a moment, with our wrapper as their file.
  struct File {
    // Must stay first: SQLite passes a pointer to this base, and the methods cast it back to File.
    sqlite3_file base;
    sqlite3_file* inner;
    sqlite3_io_methods methods;
  };
  sqlite3_vfs vfs{};

  SyncCounter() {
    real = sqlite3_vfs_find(nullptr);
    // Copying the default VFS keeps its other functions, so only opening a file is intercepted.
    vfs = *real;
    vfs.zName = "sync-counter";
    // SQLite allocates this many bytes per file: the wrapper, followed directly by the real VFS's
    // own file structure.
    vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    vfs.xOpen = &Open;
    syncs = 0;
    counted = std::this_thread::get_id();
    // The 1 makes this the default VFS, so a store opened from now on uses it without being told.
    // The count and thread id are set before that.
    sqlite3_vfs_register(&vfs, 1);
  }
  ~SyncCounter() {
    // Files opened through this VFS must be closed by now, since it goes away with the counter. A
    // store is therefore declared after its counter.
    sqlite3_vfs_unregister(&vfs);
    sqlite3_vfs_register(real, 1);
  }
  static sqlite3_file* Inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner; }
  static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    file->inner = reinterpret_cast<sqlite3_file*>(file + 1);
    const int rc = real->xOpen(real, name, file->inner, flags, outFlags);
    // With no method table SQLite does not call xClose, so the wrapper must show none either. A
    // failed open that did set a table is still wrapped, because it still has to be closed.
    if (file->inner->pMethods == nullptr) {
      f->pMethods = nullptr;
      return rc;
    }
    sqlite3_io_methods& methods = file->methods;
    // The copy also carries iVersion, which tells SQLite which of the later methods it may call.
    methods = *file->inner->pMethods;
    // Each replacement hands on the inner file, because the real methods expect their own
    // structure and not the wrapper.
    methods.xClose = [](sqlite3_file* x) { return Inner(x)->pMethods->xClose(Inner(x)); };
    methods.xRead = [](sqlite3_file* x, void* b, int n, sqlite3_int64 o) { return Inner(x)->pMethods->xRead(Inner(x), b, n, o); };
    methods.xWrite = [](sqlite3_file* x, const void* b, int n, sqlite3_int64 o) {
      return Inner(x)->pMethods->xWrite(Inner(x), b, n, o);
    };
    methods.xTruncate = [](sqlite3_file* x, sqlite3_int64 n) { return Inner(x)->pMethods->xTruncate(Inner(x), n); };
    methods.xSync = [](sqlite3_file* x, int flags) {
      // Syncs made by other threads, such as checkpoints, are passed on but not counted. Only one
      // thread ever changes the count, so it needs no lock.
      if (std::this_thread::get_id() == counted) ++syncs;
      return Inner(x)->pMethods->xSync(Inner(x), flags);
    };
    methods.xFileSize = [](sqlite3_file* x, sqlite3_int64* n) { return Inner(x)->pMethods->xFileSize(Inner(x), n); };
    methods.xLock = [](sqlite3_file* x, int l) { return Inner(x)->pMethods->xLock(Inner(x), l); };
    methods.xUnlock = [](sqlite3_file* x, int l) { return Inner(x)->pMethods->xUnlock(Inner(x), l); };
    methods.xCheckReservedLock = [](sqlite3_file* x, int* r) { return Inner(x)->pMethods->xCheckReservedLock(Inner(x), r); };
    methods.xFileControl = [](sqlite3_file* x, int op, void* a) { return Inner(x)->pMethods->xFileControl(Inner(x), op, a); };
    methods.xSectorSize = [](sqlite3_file* x) { return Inner(x)->pMethods->xSectorSize(Inner(x)); };
    methods.xDeviceCharacteristics = [](sqlite3_file* x) { return Inner(x)->pMethods->xDeviceCharacteristics(Inner(x)); };
    methods.xShmMap = [](sqlite3_file* x, int p, int s, int e, void volatile** m) {
      return Inner(x)->pMethods->xShmMap(Inner(x), p, s, e, m);
    };
    methods.xShmLock = [](sqlite3_file* x, int o, int n, int fl) { return Inner(x)->pMethods->xShmLock(Inner(x), o, n, fl); };
    methods.xShmBarrier = [](sqlite3_file* x) { Inner(x)->pMethods->xShmBarrier(Inner(x)); };
    methods.xShmUnmap = [](sqlite3_file* x, int d) { return Inner(x)->pMethods->xShmUnmap(Inner(x), d); };
    methods.xFetch = [](sqlite3_file* x, sqlite3_int64 o, int n, void** p) { return Inner(x)->pMethods->xFetch(Inner(x), o, n, p); };
    methods.xUnfetch = [](sqlite3_file* x, sqlite3_int64 o, void* p) { return Inner(x)->pMethods->xUnfetch(Inner(x), o, p); };
    f->pMethods = &methods;
    return rc;
  }
};

TEST(SqlitePreferencesTest, FirstLaunchAndLaterWritesMakeNoSyncOnTheCallingThread) {
  TempDir dir;
  const fs::path file = dir.Path() / "prefs.sqlite";
  {
    SyncCounter counter;
    SqlitePreferences prefs(file);
    // A store that failed to open its file would make no syncs either, so the open must be known
    // to have worked before the zero below means anything.
    ASSERT_EQ(prefs.WriteProblem(), "");
    prefs.SetInt("level", 1);
    prefs.SetString("skin", "red");
    // Checked while the store is still open, so syncs made by closing it are not part of the
    // result.
    EXPECT_EQ(SyncCounter::syncs, 0) << "a first launch";
  }
  // A new counter starts again from zero, now with a file that already exists.
  SyncCounter counter;
  SqlitePreferences prefs(file);
  // A sync per commit would bring the count to at least 100, far over the one allowed.
  for (int i = 0; i < 100; ++i) prefs.SetInt("level", i);
  // The one sync a later launch makes is the header of the log it starts.
  EXPECT_LE(SyncCounter::syncs, 1) << "a later launch";
}

}  // namespace
}  // namespace engine
