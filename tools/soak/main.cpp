// soak: plays the shipped levels headless again and again on one fresh data folder, killing the game
// with SIGKILL at random instants, and checks after every run that the stored level never went
// below the last one the game said it had saved ("Progress saved: N"), and that no run died by
// itself (another signal, or a non-zero exit).
//
//   soak [RUNS] --game PATH --levels DIR [--seed N] [--levels-per-run K] [--below P] [--keep]
//
// --below P starts over on a fresh data folder whenever the stored progress reaches P, so a soak
// can stay among the first P levels (say, while a fault in later levels is being mended).
// Each run starts from the stored progress and plays the stored solutions of the next K levels, so
// the progress keeps growing and the kills land in every part of play, saves included.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kProgressKey = "com.bw.user_progress";
constexpr int kCrashesShown = 5;
constexpr long kScriptFirstFrame = 10, kScriptSpacing = 40, kTailFrames = 120;  // as the game spaces --script
// The answers to the boot's first-launch popups (a later start shows none, and they wait unused).
// The game counts a script's frames from the level coming up.
constexpr const char* kPopupAnswers = "Agree,Accept,";

struct Options {
  int runs = 30;
  fs::path game, levels;
  std::uint64_t seed = 1;
  int levelsPerRun = 6;
  long long below = 0;  // 0: no limit
  bool keep = false;
};

struct Loop {
  std::vector<std::string> solutions;
  int offset = 0;
  // The list entry of a progress index, as the play scene goes round the loop.
  int ListIndex(long long progress) const {
    const long long count = static_cast<long long>(solutions.size());
    const long long first = std::clamp<long long>(offset, 0, count - 1);
    if (progress < count) return static_cast<int>(std::max<long long>(progress, 0));
    return static_cast<int>(first + (progress - count) % (count - first));
  }
};

std::optional<Loop> ReadLoop(const fs::path& levels, std::string& error) {
  std::ifstream in(levels / "levels_configs.json");
  const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded() || !json.contains("levelsConfigs") || !json["levelsConfigs"].is_array()) {
    error = (levels / "levels_configs.json").string() + " is not a levels list";
    return std::nullopt;
  }
  for (const auto& config : json["levelsConfigs"]) {
    if (config.value("name", "") != "Default") continue;
    Loop loop;
    loop.offset = config.value("loopOffset", 0);
    for (const auto& level : config.value("levels", nlohmann::json::array())) loop.solutions.push_back(level.value("solution", ""));
    if (loop.solutions.empty()) break;
    return loop;
  }
  error = "no \"Default\" levels in " + (levels / "levels_configs.json").string();
  return std::nullopt;
}

// The progress in the store as any later start would read it; 0 before the first save.
std::optional<long long> StoredProgress(const fs::path& file, std::string& error) {
  if (!fs::exists(file)) return 0;
  sqlite3* db = nullptr;
  std::optional<long long> result;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* statement = nullptr;
    const std::string sql = std::string("SELECT value FROM preferences WHERE key = '") + kProgressKey + "' AND type = 0";
    const int prepared = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    const int rc = prepared == SQLITE_OK ? sqlite3_step(statement) : prepared;
    if (rc == SQLITE_ROW) result = sqlite3_column_int64(statement, 0);
    else if (rc == SQLITE_DONE) result = 0;
    // A kill before the table was made leaves a store with no table: nothing saved yet.
    else if (std::string(sqlite3_errmsg(db)).find("no such table") != std::string::npos) result = 0;
    else error = file.string() + ": " + sqlite3_errmsg(db);
    sqlite3_finalize(statement);
  } else {
    error = file.string() + ": " + sqlite3_errmsg(db);
  }
  sqlite3_close(db);
  return result;
}

std::string ScriptFrom(const Loop& loop, long long progress, int levels, long& steps) {
  std::string script;
  steps = 0;
  for (int n = 0; n < levels; ++n) {
    for (const char move : loop.solutions[static_cast<std::size_t>(loop.ListIndex(progress + n))]) {
      const char* step = move == 'U' ? "Up" : move == 'D' ? "Down" : move == 'L' ? "Left" : move == 'R' ? "Right" : nullptr;
      if (step == nullptr) continue;
      if (!script.empty()) script += ',';
      script += step;
      ++steps;
    }
  }
  return kPopupAnswers + (script.empty() ? std::string("Up") : script);
}

struct RunResult {
  int status = 0;
  bool killed = false;  // by us
  std::vector<long long> acknowledged;
  double seconds = 0;
};

RunResult Run(const Options& options, const fs::path& data, const fs::path& errors, const std::string& script, long frames,
              double killAfter) {
  RunResult result;
  int out[2];
  if (pipe(out) != 0) {
    std::perror("soak: pipe");
    std::exit(2);
  }
  const std::string framesText = std::to_string(frames);
  const std::string game = options.game.string();
  std::vector<const char*> argv = {game.c_str(), "--headless", "--frames", framesText.c_str(), "--script", script.c_str(), nullptr};
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(err, STDERR_FILENO);
    close(out[0]);
    setenv("SLIDEPAINT_DATA_DIR", data.c_str(), 1);
    execv(game.c_str(), const_cast<char* const*>(argv.data()));
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char buffer[4096];
  const auto deadline = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(killAfter));
  bool open = true;
  while (open) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      result.killed = kill(child, SIGKILL) == 0;
      break;
    }
    pollfd ready{out[0], POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(left)) <= 0) continue;
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) open = false;
    else text.append(buffer, static_cast<std::size_t>(n));
  }
  waitpid(child, &result.status, 0);
  result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // What the game wrote before it died still counts: each line follows its commit.
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  const std::string tag = "Progress saved: ";
  for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1)) {
    result.acknowledged.push_back(std::atoll(text.c_str() + at + tag.size()));
  }
  // A kill that landed after a natural exit is no kill.
  if (result.killed && !(WIFSIGNALED(result.status) && WTERMSIG(result.status) == SIGKILL)) result.killed = false;
  return result;
}

std::string Describe(int status) {
  if (WIFSIGNALED(status)) return "died by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
  return "exited with code " + std::to_string(WEXITSTATUS(status));
}

std::string Tail(const fs::path& file) {
  std::ifstream in(file);
  std::string all{std::istreambuf_iterator<char>(in), {}};
  return all.size() > 400 ? "..." + all.substr(all.size() - 400) : all;
}

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--game" && hasValue) options.game = argv[++i];
    else if (arg == "--levels" && hasValue) options.levels = argv[++i];
    else if (arg == "--seed" && hasValue) options.seed = std::strtoull(argv[++i], nullptr, 10);
    else if (arg == "--levels-per-run" && hasValue) options.levelsPerRun = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--below" && hasValue) options.below = std::max(0LL, std::atoll(argv[++i]));
    else if (arg == "--keep") options.keep = true;
    else if (!arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos) options.runs = std::atoi(arg.c_str());
    else return false;
  }
  return !options.game.empty() && !options.levels.empty() && options.runs > 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: soak [RUNS] --game PATH --levels DIR [--seed N] [--levels-per-run K] [--below P] [--keep]\n");
    return 2;
  }
  std::string error;
  const auto loop = ReadLoop(options.levels, error);
  if (!loop) {
    std::fprintf(stderr, "soak: %s\n", error.c_str());
    return 2;
  }
  std::string pattern = (fs::temp_directory_path() / "slidepaint-soak-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("soak: mkdtemp");
    return 2;
  }
  const fs::path root = pattern, data = root / "data", errors = root / "stderr.txt";
  const fs::path store = data / "preferences.sqlite";

  std::mt19937_64 random(options.seed);
  long long acknowledged = 0, stored = 0;
  int kills = 0, lost = 0, crashes = 0, freshStarts = 0;
  // How long a frame takes, start-up included, averaged over the runs that ended by themselves, so
  // the kills land anywhere in a run.
  double secondsPerFrame = 1.0 / 2000;
  for (int run = 1; run <= options.runs; ++run) {
    const auto before = StoredProgress(store, error);
    if (!before) {
      std::fprintf(stderr, "soak: run %d: the store cannot be read: %s\n", run, error.c_str());
      ++lost;
      break;
    }
    stored = *before;
    long steps = 0;
    const std::string script = ScriptFrom(*loop, stored, options.levelsPerRun, steps);
    const long frames = kScriptFirstFrame + kScriptSpacing * steps + kTailFrames;
    // Own mapping of the raw draws, so a seed gives the same kill instants everywhere.
    // The first run plays to its end, so the kill instants of the others are timed from the game as
    // it is (start-up included), not from a guess.
    const double draw = static_cast<double>(random() >> 11) / static_cast<double>(1ull << 53);
    const double killAfter = run == 1 ? 1e9 : secondsPerFrame * static_cast<double>(frames) * draw;
    const RunResult result = Run(options, data, errors, script, frames, killAfter);
    for (const long long level : result.acknowledged) acknowledged = std::max(acknowledged, level);
    if (result.killed) {
      ++kills;
    } else if (!(WIFEXITED(result.status) && WEXITSTATUS(result.status) == 0)) {
      // The first few in full; the count says the rest.
      if (++crashes <= kCrashesShown) {
        std::fprintf(stderr, "soak: run %d from progress %lld %s; script %s\n%s\n", run, stored,
                     Describe(result.status).c_str(), script.c_str(), Tail(errors).c_str());
      }
    } else {
      const double measured = result.seconds / static_cast<double>(frames);
      secondsPerFrame = run == 1 ? measured : 0.8 * secondsPerFrame + 0.2 * measured;
    }
    const auto after = StoredProgress(store, error);
    if (!after || *after < acknowledged) {
      ++lost;
      std::fprintf(stderr, "soak: run %d: stored progress %s is below the acknowledged %lld\n", run,
                   after ? std::to_string(*after).c_str() : error.c_str(), acknowledged);
    }
    if (after) stored = *after;
    if (options.below > 0 && stored >= options.below) {
      std::error_code ignored;
      fs::remove_all(data, ignored);
      acknowledged = stored = 0;
      ++freshStarts;
    }
  }
  std::printf("soak: %d runs, %d killed, %d died by themselves, %d lost acknowledged progress; stored progress %lld, "
              "acknowledged %lld; %d fresh starts\n",
              options.runs, kills, crashes, lost, stored, acknowledged, freshStarts);
  // A soak whose runs never save a level would pass without testing anything.
  const bool played = acknowledged > 0 || freshStarts > 0 || options.runs < 5;
  if (!played) std::printf("soak: no level was saved in %d runs; the scripts did not play the levels\n", options.runs);
  const bool ok = lost == 0 && crashes == 0 && played;
  if (ok && !options.keep) {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  } else {
    std::printf("soak: the data folder is kept in %s\n", root.c_str());
  }
  return ok ? 0 : 1;
}
