// levels: the level program. Validates, solves, renders and generates levels, and checks the
// shipped sets, all on the game's own model library.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LevelCheck.h"
#include "LevelGenerator.h"
#include "LevelPlay.h"
#include "LevelRules.h"
#include "LevelSets.h"
#include "LevelSolver.h"
#include "LevelStats.h"
#include "LevelView.h"
#include "engine/core/Log.h"
#include "gameplay/LevelEffectApplier.h"
#include "gameplay/LevelText.h"

using namespace BW;
using namespace BW::LevelTools;

namespace {

// The model's play-by-play lines ("Ball at corner ...") would bury the report; warnings and errors stay.
class QuietSink final : public engine::ILogSink {
 public:
  // Everything kept goes to stderr, so stdout carries only the command's own result.
  void Write(engine::LogLevel level, std::string_view message) override {
    // A string_view need not end in a null character, so its length is passed as the precision.
    if (level != engine::LogLevel::Info) std::fprintf(stderr, "%s: %.*s\n", std::string(engine::ToString(level)).c_str(),
                                                      static_cast<int>(message.size()), message.data());
  }
};

// Returns 2, which sets a wrong command line apart from the 1 of a command that ran and failed.
int Usage() {
  std::fputs(
      "usage: levels <command> ...\n"
      "  validate FILE...            the loader's content rules and the shipping rules\n"
      "  solve FILE [--max-states N] complete search over ball cell and painted cells\n"
      "  hint FILE                   swipe where the direction hint points until the end\n"
      "  mirror FILE                 solve the level under the loop's three flips\n"
      "  render FILE                 the level as text, top row first\n"
      "  generate [--seed N] [--width W] [--height H] [--moves M] [--min-moves M]\n"
      "           [--sticky N] [--corners N] [--portals N] [--buttons N] [--x3 N] [--id ID]\n"
      "                              a level file on stdout, its solution on stderr\n"
      "  generate-sets DIR [--threads N]  regenerate the shipped sets into DIR (assets/levels)\n"
      "  check DIR [--threads N]     check every level the manifest in DIR lists\n"
      "  stats FILE|DIR [--threads N]  optimum, states, traps, branching, what each tile kind does,\n"
      "                              difficulty; for DIR every listed level and a table by tenths\n",
      stderr);
  return 2;
}

// Prints the reason itself before returning nullopt, so callers only have to choose an exit code.
std::optional<Gameplay::Level> Load(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot be read\n", path);
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  auto parsed = Gameplay::ParseLevel(text.str(), path);
  if (!parsed.Ok()) {
    std::fprintf(stderr, "%s\n", parsed.error.c_str());
    return std::nullopt;
  }
  return std::move(parsed.level);
}

// "--name value" options after the positional arguments.
std::map<std::string, std::string> Options(int argc, char** argv, int first) {
  std::map<std::string, std::string> options;
  // Walks name and value in pairs from `first`. A trailing name without a value is dropped:
  // "--seed 7 --id" gives only seed = 7. If a name is repeated, the last value wins.
  for (int i = first; i + 1 < argc; i += 2) {
    // The key is stored without its dashes, so lookups use "seed", not "--seed". A pair whose
    // first word lacks them is skipped whole.
    if (std::strncmp(argv[i], "--", 2) == 0) options[argv[i] + 2] = argv[i + 1];
  }
  return options;
}

// The fallback applies only when the option is absent. Text that does not start with a number
// reads as 0.
int IntOption(const std::map<std::string, std::string>& options, const char* name, int fallback) {
  auto it = options.find(name);
  return it == options.end() ? fallback : std::atoi(it->second.c_str());
}

int Threads(const std::map<std::string, std::string>& options) {
  // The standard library may report 0 when the number of cores is unknown, in which case one
  // thread is the default.
  const int hardware = static_cast<int>(std::thread::hardware_concurrency());
  // Zero or a negative --threads is raised to 1 as well.
  return std::max(1, IntOption(options, "threads", hardware > 0 ? hardware : 1));
}

}  // namespace

// Each command tests its own argument count, so a known command with too few arguments falls
// through to Usage at the end, just like an unknown one.
int main(int argc, char** argv) {
  // Installed before any command runs, so that loading and playing levels is already quiet.
  engine::SetLogSink(std::make_shared<QuietSink>());
  if (argc < 2) return Usage();
  const std::string command = argv[1];

  if (command == "validate" && argc >= 3) {
    // Counts files, not problems: a file with three problems adds one. A file that fails to load
    // does not stop the rest from being checked.
    int bad = 0;
    for (int i = 2; i < argc; ++i) {
      auto level = Load(argv[i]);
      if (!level) {
        ++bad;
        continue;
      }
      const auto problems = ShippedLevelProblems(*level);
      for (const auto& problem : problems) std::printf("%s: %s\n", argv[i], problem.c_str());
      if (problems.empty()) std::printf("%s: ok\n", argv[i]);
      else ++bad;
    }
    return bad == 0 ? 0 : 1;
  }
  if (command == "solve" && argc >= 3) {
    auto level = Load(argv[2]);
    if (!level) return 1;
    const auto options = Options(argc, argv, 3);
    // Without --max-states the search may visit two million states.
    const auto result = Solve(*level, static_cast<std::size_t>(IntOption(options, "max-states", 2'000'000)));
    std::printf("%s: %s after %zu states%s%s\n", argv[2], ToString(result.status), result.states,
                result.moves.empty() ? "" : ", ", result.moves.c_str());
    if (!level->ButtonTiles.empty() || !level->X3Tiles.empty())
      std::printf("  (searched without its buttons and x3 tiles; `levels check` replays such levels instead)\n");
    // Only Solved counts as success, so a search that ends in any other status also exits with 1.
    return result.status == SolveResult::Status::Solved ? 0 : 1;
  }
  if (command == "hint" && argc >= 3) {
    auto level = Load(argv[2]);
    if (!level) return 1;
    const auto result = FollowHint(*level);
    // The result carries moves when the hints reached the end and a reason when they did not, so
    // the text printed depends on `complete`.
    std::printf("%s: %s %s\n", argv[2], result.complete ? "complete with" : "stopped:",
                result.complete ? result.moves.c_str() : result.reason.c_str());
    return result.complete ? 0 : 1;
  }
  if (command == "mirror" && argc >= 3) {
    auto level = Load(argv[2]);
    if (!level) return 1;
    // The loop mirrors only the field and the start; tiles would be left where they were.
    if (!Gameplay::LevelEffectApplier::Applicable(*level)) {
      std::printf("%s: has special tiles, so the loop never mirrors it\n", argv[2]);
      // Having nothing to mirror is not a failure, so the exit code is 0.
      return 0;
    }
    int bad = 0;
    // The empty first entry lets effects 1 to 3 index their names directly.
    static const char* const kFlips[] = {"", "horizontal", "vertical", "full"};
    for (int effect = 1; effect <= 3; ++effect) {
      // Each flip is searched on its own, and a failing one does not stop the others, so the
      // report always has three lines.
      const auto result = Solve(Mirrored(*level, effect));
      std::printf("%s flip: %s %s\n", kFlips[effect], ToString(result.status), result.moves.c_str());
      if (result.status != SolveResult::Status::Solved) ++bad;
    }
    return bad == 0 ? 0 : 1;
  }
  if (command == "view" && argc >= 3) { auto level = Load(argv[2]); return level ? ViewLevel(*level, argv[2], Options(argc, argv, 3)) : 1; }
  if (command == "render" && argc >= 3) {
    auto level = Load(argv[2]);
    if (!level) return 1;
    // Printed through "%s" so that the level text is never read as a format string.
    std::printf("%s", LevelToText(*level).c_str());
    return 0;
  }
  if (command == "generate") {
    const auto options = Options(argc, argv, 2);
    LevelRecipe recipe;
    recipe.id = options.count("id") ? options.at("id") : "generated";
    // Size and move options fall back to the recipe's own defaults, while the special tiles below
    // fall back to 0, so a plain `generate` asks for none of them.
    recipe.width = IntOption(options, "width", recipe.width);
    recipe.height = IntOption(options, "height", recipe.height);
    recipe.carveMoves = IntOption(options, "moves", recipe.carveMoves);
    recipe.minMoves = IntOption(options, "min-moves", recipe.minMoves);
    recipe.sticky = IntOption(options, "sticky", 0);
    recipe.corners = IntOption(options, "corners", 0);
    recipe.portalPairs = IntOption(options, "portals", 0);
    recipe.buttons = IntOption(options, "buttons", 0);
    recipe.x3 = IntOption(options, "x3", 0);
    // Checked before the generator runs, and reported with 2 like other bad arguments. Exit code 1
    // is kept for valid settings that yielded no level.
    if (recipe.width < 3 || recipe.height < 3) {
      std::fputs("width and height must be at least 3\n", stderr);
      return 2;
    }
    // Leaving out --seed is the same as passing --seed 1.
    const auto made = Generate(recipe, static_cast<std::uint64_t>(IntOption(options, "seed", 1)));
    if (!made) {
      std::fputs("no level found for these settings\n", stderr);
      return 1;
    }
    // Only the JSON goes to stdout, so redirecting it gives a level file without the solution
    // line.
    std::printf("%s\n", Gameplay::LevelToJson(made->level).c_str());
    std::fprintf(stderr, "solution %s\n", made->solution.c_str());
    return 0;
  }
  if (command == "generate-sets" && argc >= 3) {
    return GenerateSets(argv[2], Threads(Options(argc, argv, 3))) ? 0 : 1;
  }
  if (command == "stats" && argc >= 3) {
    // A directory is measured as a whole set, and anything else is loaded as a single level file.
    if (std::filesystem::is_directory(argv[2])) return PrintSetStats(argv[2], Threads(Options(argc, argv, 3))) ? 0 : 1;
    auto level = Load(argv[2]);
    if (!level) return 1;
    std::printf("%s: %s\n", argv[2], MeasuresText(Measure(*level, "")).c_str());
    return 0;
  }
  if (command == "check" && argc >= 3) {
    // CheckSets signals success with 0, the opposite sense of GenerateSets and PrintSetStats,
    // whose true result means success.
    return CheckSets(argv[2], Threads(Options(argc, argv, 3))) == 0 ? 0 : 1;
  }
  return Usage();
}
