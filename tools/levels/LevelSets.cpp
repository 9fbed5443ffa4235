/*
 * Plans, makes, measures and checks the level sets and their manifest. GenerateSets takes the
 * fixed plans, makes each level from its recipe and seed, lets FixSetRules replace those that
 * break a rule of the set, and writes the level files and then the manifest. PrintSetStats and
 * CheckSets go the other way: they read the manifest, load the levels it lists and report on them.
 * The heavy work per level is spread over threads by ForEachIndex, where a job writes to its own
 * index and takes a lock for anything shared.
 */
#include "LevelSets.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "LevelCheck.h"
#include "LevelSetRules.h"
#include "LevelSolver.h"
#include "LevelStats.h"
#include "gameplay/LevelText.h"
#include "gameplay/LevelsConfigList.h"
#include "servicemenu/DebugOptions.h"

namespace BW::LevelTools {

using nlohmann::json;

namespace {

// The flag tells whether the file could be opened, so an empty file and a missing one can be told
// apart.
std::string ReadText(const std::filesystem::path& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WriteText(const std::filesystem::path& path, const std::string& text) {
  // This form of create_directories throws when a folder cannot be made, while trouble with the
  // file itself comes back as false.
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

// Runs work(i) for i in [0, count) on `threads` threads. Every model and frame loop a job makes is
// its own, so jobs share nothing but the debug options, created before the threads start.
template <class Work>
void ForEachIndex(std::size_t count, int threads, Work&& work) {
  ServiceMenu::DebugOptions::Current();
  std::atomic<std::size_t> next{0};
  auto run = [&] {
    // The atomic counter hands each index to one thread only, and a thread that finishes a short
    // job takes the next one, so long searches do not hold up the rest.
    for (std::size_t i = next++; i < count; i = next++) work(i);
  };
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread works too: 8 threads means 7 new ones, and 1 or less
  // runs everything in the caller. The work must not throw, since an exception leaving a new
  // thread ends the program.
  for (int t = 1; t < threads; ++t) pool.emplace_back(run);
  run();
  // After the joins the caller may read the results without a lock.
  for (auto& thread : pool) thread.join();
}

}  // namespace

// Stops at the first thing out of place and names it by its path, such as
// levelsConfigs[1].levels[4].file. Nothing is returned for a manifest that is only partly good.
std::optional<std::vector<ManifestConfig>> ReadManifest(const std::string& text, std::string& error) {
  // With exceptions turned off, broken text gives a discarded value, which the next line catches.
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  // The key is looked up with contains first, because reading a missing key through a const json
  // object is not allowed.
  if (!root.contains("levelsConfigs") || !root["levelsConfigs"].is_array()) {
    error = "\"levelsConfigs\" must be an array";
    return std::nullopt;
  }
  std::vector<ManifestConfig> configs;
  for (std::size_t c = 0; c < root["levelsConfigs"].size(); ++c) {
    const json& entry = root["levelsConfigs"][c];
    const std::string where = "levelsConfigs[" + std::to_string(c) + "]";
    if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_number_integer()) {
      error = where + ".id must be an integer";
      return std::nullopt;
    }
    ManifestConfig config;
    config.id = entry["id"].get<int>();
    // A name that is missing or not a text leaves the default in place, whereas a loopOffset of
    // the wrong type is an error.
    if (entry.contains("name") && entry["name"].is_string()) config.name = entry["name"].get<std::string>();
    if (entry.contains("loopOffset")) {
      if (!entry["loopOffset"].is_number_integer()) {
        error = where + ".loopOffset must be an integer";
        return std::nullopt;
      }
      config.loopOffset = entry["loopOffset"].get<int>();
    }
    if (!entry.contains("levels") || !entry["levels"].is_array()) {
      error = where + ".levels must be an array";
      return std::nullopt;
    }
    for (std::size_t l = 0; l < entry["levels"].size(); ++l) {
      const json& level = entry["levels"][l];
      const std::string at = where + ".levels[" + std::to_string(l) + "]";
      if (!level.is_object() || !level.contains("file") || !level["file"].is_string()) {
        error = at + ".file must be a text";
        return std::nullopt;
      }
      ManifestLevel item;
      item.file = level["file"].get<std::string>();
      // Only the type is checked here. The range 0 to 2 is checked in CheckSets, so a manifest
      // with an odd marker can still be read and reported on.
      if (level.contains("marker")) {
        if (!level["marker"].is_number_integer()) {
          error = at + ".marker must be an integer";
          return std::nullopt;
        }
        item.marker = level["marker"].get<int>();
      }
      if (level.contains("solution")) {
        if (!level["solution"].is_string()) {
          error = at + ".solution must be a text";
          return std::nullopt;
        }
        item.solution = level["solution"].get<std::string>();
      }
      config.levels.push_back(std::move(item));
    }
    configs.push_back(std::move(config));
  }
  return configs;
}

// The layout is written by hand, and the json library is used for names and level entries so that
// quotes and other special characters are escaped. ReadManifest must be able to read whatever is
// written here.
std::string WriteManifest(const std::vector<ManifestConfig>& configs) {
  // One level per line keeps the manifest's diffs readable.
  std::string out = "{\n  \"levelsConfigs\": [\n";
  for (std::size_t c = 0; c < configs.size(); ++c) {
    const auto& config = configs[c];
    out += "    {\n      \"id\": " + std::to_string(config.id) + ",\n      \"name\": " + json(config.name).dump() +
           ",\n      \"loopOffset\": " + std::to_string(config.loopOffset) + ",\n      \"levels\": [\n";
    for (std::size_t l = 0; l < config.levels.size(); ++l) {
      const auto& level = config.levels[l];
      json item = {{"file", level.file}, {"marker", level.marker}, {"solution", level.solution}};
      out += "        " + item.dump() + (l + 1 < config.levels.size() ? ",\n" : "\n");
    }
    out += std::string("      ]\n    }") + (c + 1 < configs.size() ? ",\n" : "\n");
  }
  out += "  ]\n}\n";
  return out;
}

namespace {

// The values serve as numbers as well: they index kIntro and the teaching levels of the second
// set, and the plans do arithmetic with them modulo 5. Changing the order changes the sets.
enum Kind { kSticky, kCorner, kPortal, kButton, kX3 };

void AddKind(LevelRecipe& recipe, int kind, int count = 1) {
  switch (kind) {
    case kSticky: recipe.sticky += count; break;
    case kCorner: recipe.corners += count; break;
    case kPortal: recipe.portalPairs += count; break;
    case kButton: recipe.buttons += count; break;
    case kX3: recipe.x3 += count; break;
  }
}

// A planned level named "<prefix>_<number>" of at most `width` x `height` cells (portrait, inside the
// largest field the game frames well, 11 x 15).
PlannedLevel Planned(const char* prefix, int index, int width, int height, int carveMoves, int minMoves) {
  PlannedLevel planned;
  LevelRecipe& recipe = planned.recipe;
  char id[32];
  // Names count from 1 while indexes count from 0, so index 0 with the prefix default becomes
  // default_0001.
  std::snprintf(id, sizeof id, "%s_%04d", prefix, index + 1);
  recipe.id = id;
  recipe.width = std::clamp(width, 5, 11);
  // The height is raised to the width before it is clamped, so a planned level is never wider than
  // it is high.
  recipe.height = std::clamp(std::max(height, recipe.width), 5, 15);
  // Keeps the carving within a third of the inner cells: a 5 x 7 level has 3 * 5 = 15 of them and
  // gets at most 5 slides. Callers that change the size or the moves afterwards are not held to
  // this.
  recipe.carveMoves = std::min(carveMoves, (recipe.width - 2) * (recipe.height - 2) / 3);
  recipe.minMoves = minMoves;
  return planned;
}

// A small level that teaches one tile kind: without its sticky tiles or portals it cannot be
// finished (a corner only ever saves swipes, since a ball that stops there can turn by itself: a
// corner level must save at least two), and its stored solution uses its button or x3 tile.
void Teaching(LevelRecipe& recipe, int kind) {
  // Overrides the sizes and limits that Planned set, so it has to be called after it. With both
  // trap limits at 0, no position a player can reach may be a trap.
  recipe.width = std::min(recipe.width, 7);
  recipe.height = std::min(recipe.height, 8);
  recipe.carveMoves = 6;
  recipe.minMoves = 3;
  recipe.maxMoves = 9;
  recipe.minTrapPercent = 0;
  recipe.maxTrapPercent = 0;
  recipe.tilesRequired = kind == kSticky || kind == kPortal;
  AddKind(recipe, kind);
}

}  // namespace

// Everything here is worked out from the index with fixed numbers, so the plans are the same on
// each call. Changing a number changes the recipes, and with them the levels that the same seeds
// give.
std::vector<SetPlan> ShippedSetPlans() {
  std::vector<SetPlan> plans;

  // Default: ten plain levels teach sliding, painting and stopping (2 to 6 swipes); then each tile
  // kind comes in with a teaching level where it is the only way, a stretch of levels with it alone
  // and then mixes. Sizes, swipes and traps rise; every fifth level is a breather, every tenth from
  // level 20 a Hard one, and a few small Bonus levels lie in between.
  SetPlan main{1, "Default", "default", 100, {}};
  constexpr int kDefaultCount = 320;
  // The order must be that of Kind and the values must rise: the position in this array is taken
  // as the kind, and the count of kinds met so far stops at the first index still ahead.
  constexpr int kIntro[] = {15, 40, 70, 100, 130};  // index of each kind's teaching level
  for (int i = 0; i < kDefaultCount; ++i) {
    // The width grows by one every 45 levels, and Planned holds it at 11 from index 270 on. The
    // shortest solution asked for grows by one every 25 levels and stays at 12 from index 225.
    const int width = 5 + i / 45;
    PlannedLevel planned = Planned("default", i, width, width + 2 + i % 3, 5 + i / 12, std::min(3 + i / 25, 12));
    LevelRecipe& recipe = planned.recipe;
    // The first level is drawn: one corridor, two swipes, and a first swipe that stops after one cell.
    if (i == 0) planned.drawn = {"#######", "#.S...#", "#######"};
    // Equal lower and upper limits fix the length of the shortest solution exactly: index 0 asks
    // for 2 swipes, index 5 for 2 + 20 / 9 = 4 and index 9 for 6.
    if (i < 10) {
      recipe.width = 5 + i / 4;
      recipe.height = recipe.width + 1 + i % 2;
      recipe.minMoves = 2 + i * 4 / 9;
      recipe.maxMoves = recipe.minMoves;
      recipe.carveMoves = recipe.minMoves + 1;
      recipe.maxTrapPercent = 0;
    } else if (i % 10 == 9 && i >= 19) {
      // Hard levels have indexes 19, 29, 39 and so on. The marker only asks for a hard level;
      // FixSetRules later compares it with its neighbours and makes it again if needed.
      planned.marker = 1;
      recipe.carveMoves += 4;
      recipe.minMoves += 3;
    } else if (i % 25 == 12 && i >= 25) {
      // Bonus levels have indexes 37, 62, 87 and so on, which end in 2 or 7 and so never meet a
      // Hard level, a breather or a teaching level.
      planned.marker = 2;
      recipe.width = std::min(recipe.width, 6);
      recipe.height = std::min(recipe.height, 8);
      recipe.carveMoves = 4;
      recipe.minMoves = 2;
      recipe.maxMoves = 4;
    } else if (i % 5 == 4) {
      // A breather: a shorter level between the climbs.
      recipe.carveMoves = std::max(4, recipe.carveMoves - 4);
      // Reached only by indexes ending in 4, because those ending in 9 are taken by the first
      // levels and the Hard ones. The upper limit keeps the search from handing a breather a long
      // solution.
      recipe.minMoves = std::max(3, recipe.minMoves - 3);
      recipe.maxMoves = recipe.minMoves + 5;
    } else if (i >= 30 && i % 3 != 2) {
      // Positions that cannot be undone: in two levels of three, more of them as the set goes on.
      recipe.minTrapPercent = std::max(1, std::min(20, i / 12));
    }

    // The first ten levels, Bonus levels and breathers carry no tiles. Further down, an index that
    // leaves 3 when divided by 4 gets none either, unless it is a teaching level.
    const bool plainKind = i < 10 || planned.marker == 2 || (i % 5 == 4 && planned.marker == 0);
    int introduced = 0;  // kinds met so far
    while (introduced < 5 && kIntro[introduced] <= i) ++introduced;
    // A hit gives the kind by its position, so index 70 is found at position 2 and teaches
    // portals.
    const int* teaching = std::find(std::begin(kIntro), std::end(kIntro), i);
    if (teaching != std::end(kIntro)) {
      Teaching(recipe, static_cast<int>(teaching - std::begin(kIntro)));
    } else if (!plainKind && introduced > 0 && i % 4 != 3) {
      const int newest = introduced - 1;
      // A new kind keeps to itself for 12 levels after its teaching level. Sticky tiles have no
      // other kind to mix with before index 40, so their count climbs on to 1 + 23 / 7 = 4 at
      // index 38; portals, buttons and x3 tiles stay at one.
      if (i - kIntro[newest] <= 12 || introduced == 1) {
        // The newest kind alone, one tile or two as the stretch goes on.
        AddKind(recipe, newest, newest <= kCorner ? 1 + (i - kIntro[newest]) / 7 : 1);
      } else {
        // Two kinds met so far, turning through the pairs.
        const int a = (i / 4) % introduced, b = (a + 1 + (i / 2) % std::max(1, introduced - 1)) % introduced;
        // The second kind lies 1 to introduced - 1 places after the first, so the two differ. With
        // three kinds met, index 85 gives a = 0 and b = 1, sticky and corner, and index 86 gives a
        // = 0 and b = 2, sticky and portal.
        AddKind(recipe, a);
        if (b != a) AddKind(recipe, b);
      }
    }
    recipe.inLoopRange = i >= main.loopOffset;
    // The seed depends on the index alone, so a changed recipe for one level leaves the seeds of
    // the others as they are.
    planned.seed = 1'000'003ull + static_cast<std::uint64_t>(i) * 7919ull;
    main.levels.push_back(planned);
  }
  plans.push_back(std::move(main));

  // MechanicsMix: the first five levels teach sticky, corner, portal, button and x3 tiles one at a
  // time; levels 6-10 pair them; from level 11 on every level mixes two or three kinds.
  SetPlan mix{8, "MechanicsMix", "mechanics_mix", 10, {}};
  constexpr int kMixCount = 60;
  for (int i = 0; i < kMixCount; ++i) {
    const int width = 7 + i / 15;
    PlannedLevel planned = Planned("mix", i, width, width + 2 + i % 3, 8 + i / 4, 3 + i / 20);
    LevelRecipe& recipe = planned.recipe;
    if (i < 5) {
      // The first five indexes are the kinds themselves, from kSticky = 0 to kX3 = 4.
      Teaching(recipe, i);
    } else {
      static const int kPairs[][2] = {{kSticky, kCorner}, {kCorner, kPortal}, {kSticky, kPortal}, {kPortal, kButton},
                                      {kCorner, kX3},     {kSticky, kButton}, {kCorner, kButton}, {kPortal, kX3},
                                      {kSticky, kX3},     {kButton, kX3}};
      // The ten pairs come round every ten levels. Since the first five indexes teach, the first
      // round starts at the sixth pair, sticky and button.
      const auto& pair = kPairs[i % 10];
      AddKind(recipe, pair[0]);
      AddKind(recipe, pair[1]);
      // From index 12 on, every third level gets one more tile, with a kind that moves on every
      // ten levels. Index 12 has sticky and portal, and (2 + 1 + 1) % 5 = 4 adds an x3 tile.
      if (i >= 10 && i % 3 == 0) AddKind(recipe, (pair[1] + 1 + i / 10) % 5 == pair[0] ? (pair[1] + 2) % 5 : (pair[1] + 1 + i / 10) % 5);
      if (i % 10 == 9) {
        planned.marker = 1;
        recipe.carveMoves += 4;
        recipe.minMoves += 3;
      }
    }
    recipe.inLoopRange = i >= mix.loopOffset;
    planned.seed = 8'000'009ull + static_cast<std::uint64_t>(i) * 104729ull;
    mix.levels.push_back(planned);
  }
  plans.push_back(std::move(mix));
  return plans;
}

namespace {

// The set rules over whole sets: a level that repeats an earlier one, or a Hard or Bonus level out
// of rank, is made again from the next seeds (Hard ones from longer carvings, Bonus ones from
// shorter), in index order, until every rule holds. The same plan always gives the same set.
bool FixSetRules(const SetPlan& plan, std::vector<GeneratedLevel>& made, int threads) {
  // Kept in step with made from here on: whenever a level is replaced, its difficulty must be
  // measured again, or the ranks of its neighbours would rest on a level that is gone.
  std::vector<double> difficulty(made.size());
  ForEachIndex(made.size(), threads, [&](std::size_t i) { difficulty[i] = Measure(made[i].level, made[i].solution).difficulty; });
  // A replaced level can push a marked level nearby out of rank, even one already passed in this
  // sweep. The sweep is therefore repeated until a round changes nothing, and given up after
  // eight.
  for (int round = 0; round < 8; ++round) {
    bool changed = false;
    // Holds only the layouts before the current index, so of two equal levels the earlier stays
    // and the later is made again. It starts empty each round because levels may have changed.
    std::set<std::string> layouts;
    for (std::size_t i = 0; i < made.size(); ++i) {
      const PlannedLevel& planned = plan.levels[i];
      for (int retry = 1; retry <= 60; ++retry) {
        const bool repeats = layouts.count(LayoutKey(made[i].level)) > 0;
        const std::string rank = MarkerProblem(difficulty, i, planned.marker);
        // The test comes before each new attempt, so a level that already fits is left alone.
        if (!repeats && rank.empty()) break;
        LevelRecipe recipe = planned.recipe;
        // The pull grows with the retries: a Hard level gets two more slides and one more required
        // swipe at retry 8, and 15 and 7 more at retry 60.
        if (planned.marker == 1) recipe.carveMoves += retry / 4, recipe.minMoves += retry / 8;
        if (planned.marker == 2) recipe.carveMoves = std::max(2, recipe.carveMoves - retry / 4), recipe.minMoves = 2;
        // Round 0 uses seed steps 1 to 60, round 1 uses 61 to 120 and so on, so a later round does
        // not try the same seeds again.
        auto again = Generate(recipe, planned.seed + 7'777'777ull * static_cast<std::uint64_t>(retry + 60 * round));
        if (!again) continue;
        made[i] = std::move(*again);
        difficulty[i] = Measure(made[i].level, made[i].solution).difficulty;
        changed = true;
      }
      layouts.insert(LayoutKey(made[i].level));
    }
    if (!changed) return true;
  }
  std::printf("%s: the set rules still fail after eight rounds\n", plan.name.c_str());
  return false;
}

}  // namespace

// A set is made whole, then mended, then written, and the next set follows. The manifest comes
// last, once all sets are done, so a run that fails earlier leaves the old manifest in place,
// though files of sets already finished have been written.
bool GenerateSets(const std::string& levelsDir, int threads) {
  const std::filesystem::path root(levelsDir);
  std::vector<ManifestConfig> configs;
  bool allMade = true;
  std::mutex printing;
  for (const SetPlan& plan : ShippedSetPlans()) {
    ManifestConfig config{plan.id, plan.name, plan.loopOffset, {}};
    // Sized before the threads start, since jobs write their results by index and the vectors must
    // not move meanwhile.
    config.levels.resize(plan.levels.size());
    std::vector<GeneratedLevel> made(plan.levels.size());
    ForEachIndex(plan.levels.size(), threads, [&](std::size_t i) {
      const PlannedLevel& planned = plan.levels[i];
      std::optional<GeneratedLevel> level;
      // A recipe whose seed gives nothing within its attempts goes on with the next seeds, then asks
      // for fewer traps and then for a shorter solution.
      LevelRecipe recipe = planned.recipe;
      // A drawn level takes no seed and has no second chance: it must be solved and pass the
      // shipping check as it is, or the whole run fails.
      if (!planned.drawn.empty()) {
        Gameplay::Level drawn = Gameplay::LevelFromText(planned.drawn, recipe.id);
        const auto solved = Solve(drawn);
        // The swipe count is set from the shortest solution before the check, which looks at the
        // finished level.
        drawn.MaxMoves = static_cast<std::int32_t>(solved.moves.size());
        if (solved.status == SolveResult::Status::Solved &&
            CheckShippedLevel(drawn, solved.moves, recipe.inLoopRange).problems.empty()) {
          level = GeneratedLevel{std::move(drawn), solved.moves, 1};
        }
      }
      for (std::uint64_t next = 0; !level && planned.drawn.empty() && next < 18; ++next) {
        // Seeds 0 to 5 use the recipe as planned, 6 to 11 drop the least share of traps, and 12 to
        // 17 also ask for two swipes fewer, though not below 2, and lift the upper limit.
        if (next == 6) recipe.minTrapPercent = 0;
        if (next == 12) recipe.minMoves = std::max(2, recipe.minMoves - 2), recipe.maxMoves = 0;
        level = Generate(recipe, planned.seed + next * 999'983ull);
      }
      // Taken only after the level is made, so the slow part runs side by side. The lock covers
      // the output and allMade, and the other jobs carry on after a failure.
      std::lock_guard lock(printing);
      if (!level) {
        std::printf("%s: could not be made\n", planned.recipe.id.c_str());
        allMade = false;
        return;
      }
      made[i] = std::move(*level);
      std::printf("%s: %dx%d, %zu moves, %d attempts\n", planned.recipe.id.c_str(), made[i].level.Width(),
                  made[i].level.Height(), made[i].solution.size(), made[i].attempts);
      std::fflush(stdout);
    });
    if (!allMade) return false;
    // Needs the complete set, because repeats and ranks are judged across levels. It may replace
    // levels, so the files are written after it.
    if (!FixSetRules(plan, made, threads)) return false;
    for (std::size_t i = 0; i < made.size(); ++i) {
      const std::string file = plan.folder + "/" + plan.levels[i].recipe.id + ".json";
      WriteText(root / file, Gameplay::LevelToJson(made[i].level) + "\n");
      config.levels[i] = {file, plan.levels[i].marker, made[i].solution};
    }
    configs.push_back(std::move(config));
  }
  if (!allMade) return false;
  return WriteText(root / "levels_configs.json", WriteManifest(configs));
}

std::string MeasuresText(const LevelMeasures& m) {
  char line[160];
  std::snprintf(line, sizeof line, "%s, optimum %d, %zu states, %.1f%% traps, branching %.2f, difficulty %.1f",
                ToString(m.status), m.optimum, m.states, 100.0 * m.trapShare, m.branching, m.difficulty);
  std::string text = line;
  for (const auto& kind : m.kinds) {
    text += "; " + kind.kind + ": ";
    // Kinds that were not searched without are judged by the stored solution alone. For a number
    // of swipes only the plus sign is added by hand, since a negative number brings its own sign.
    if (!kind.searched) text += kind.used ? "used" : "not used";
    else if (!kind.decided) text += "too large to search without";
    else if (!kind.solvableWithout) text += "unsolvable without";
    else text += (kind.growth >= 0 ? "+" : "") + std::to_string(kind.growth) + " without";
  }
  return text;
}

// Unreadable levels are listed as such and left out of the medians, and only a manifest that
// cannot be read makes the result false.
bool PrintSetStats(const std::string& levelsDir, int threads) {
  const std::filesystem::path root(levelsDir);
  bool ok = false;
  const std::string text = ReadText(root / "levels_configs.json", ok);
  std::string error;
  const auto configs = ok ? ReadManifest(text, error) : std::nullopt;
  if (!configs) {
    std::printf("levels_configs.json: %s\n", ok ? error.c_str() : "cannot be read");
    return false;
  }
  for (const ManifestConfig& config : *configs) {
    std::vector<std::optional<LevelMeasures>> measured(config.levels.size());
    ForEachIndex(config.levels.size(), threads, [&](std::size_t i) {
      bool read = false;
      const std::string levelText = ReadText(root / config.levels[i].file, read);
      auto parsed = Gameplay::ParseLevel(levelText, config.levels[i].file);
      if (read && parsed.Ok()) measured[i] = Measure(*parsed.level, config.levels[i].solution);
    });
    std::printf("%s:\n", config.name.c_str());
    for (std::size_t i = 0; i < measured.size(); ++i) {
      static const char* const kMarks[] = {"", " (Hard)", " (Bonus)"};
      // Keeps an odd marker from the manifest inside the three texts: 7 prints as Bonus and -1 as
      // unmarked.
      const int marker = std::clamp(config.levels[i].marker, 0, 2);
      std::printf("  %3zu %s%s: %s\n", i + 1, config.levels[i].file.c_str(), kMarks[marker],
                  measured[i] ? MeasuresText(*measured[i]).c_str() : "cannot be read");
    }
    std::printf("\n| levels | median optimum | median traps | levels with traps | median states | median difficulty |\n"
                "| --- | --- | --- | --- | --- | --- |\n");
    const std::size_t count = measured.size();
    for (std::size_t tenth = 0; tenth < 10; ++tenth) {
      // One row's end is the next row's start, so each level falls in exactly one row even when
      // ten does not divide the count: 25 levels split into 2, 3, 2, 3 and so on. With fewer than
      // ten levels some rows are empty and show zeros.
      const std::size_t from = count * tenth / 10, to = count * (tenth + 1) / 10;
      std::vector<double> optimum, traps, states, difficulty;
      int trapped = 0;
      for (std::size_t i = from; i < to; ++i) {
        if (!measured[i]) continue;
        optimum.push_back(measured[i]->optimum);
        traps.push_back(100.0 * measured[i]->trapShare);
        trapped += measured[i]->traps > 0;
        states.push_back(static_cast<double>(measured[i]->states));
        difficulty.push_back(measured[i]->difficulty);
      }
      // Takes the values as a copy because it sorts them. An even count gives the mean of the
      // middle two, so 1, 3, 4, 10 gives 3.5.
      auto median = [](std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
      };
      // The total in the trap column is the number of levels measured, which is smaller than the
      // row's range when some could not be read.
      std::printf("| %zu-%zu | %.1f | %.1f%% | %d of %zu | %.0f | %.1f |\n", from + 1, to, median(optimum), median(traps),
                  trapped, optimum.size(), median(states), median(difficulty));
    }
    std::printf("\n");
  }
  return true;
}

// Returns how many things are wrong, counting a level once however many problems it has, so 0
// means the sets may ship. Faults of the manifest and its configurations add to the same count,
// and an unreadable manifest gives 1 at once.
int CheckSets(const std::string& levelsDir, int threads) {
  const std::filesystem::path root(levelsDir);
  bool ok = false;
  const std::string text = ReadText(root / "levels_configs.json", ok);
  if (!ok) {
    std::printf("levels_configs.json: cannot be read in %s\n", levelsDir.c_str());
    return 1;
  }
  std::string error;
  const auto configs = ReadManifest(text, error);
  if (!configs) {
    std::printf("levels_configs.json: %s\n", error.c_str());
    return 1;
  }
  int bad = 0;
  // The game must read the same manifest without a single complaint.
  const auto gameRead = Gameplay::ReadLevelsConfigListFromFolder(root);
  for (const auto& problem : gameRead.errors) {
    std::printf("game's reader: %s\n", problem.c_str());
    ++bad;
  }
  if (gameRead.list.LevelsConfigs().size() != configs->size()) {
    std::printf("game's reader: %zu configurations, the manifest lists %zu\n", gameRead.list.LevelsConfigs().size(),
                configs->size());
    ++bad;
  }
  // Configuration and level ids must be unique across the whole manifest, while layouts further
  // down are compared only within one configuration.
  std::set<int> configIds;
  std::set<std::string> levelIds;
  std::mutex printing;
  std::vector<std::string> hintFailures;
  for (const ManifestConfig& config : *configs) {
    const std::string name = config.name.empty() ? "config " + std::to_string(config.id) : config.name;
    if (!configIds.insert(config.id).second) {
      std::printf("%s: id %d listed twice\n", name.c_str(), config.id);
      ++bad;
    }
    if (config.levels.empty()) {
      std::printf("%s: no levels\n", name.c_str());
      ++bad;
      // An empty configuration has no valid loopOffset, and size() - 1 in the next message would
      // wrap round to a huge number.
      continue;
    }
    if (config.loopOffset < 0 || config.loopOffset >= static_cast<int>(config.levels.size())) {
      std::printf("%s: loopOffset %d outside 0..%zu\n", name.c_str(), config.loopOffset, config.levels.size() - 1);
      ++bad;
    }
    std::vector<std::optional<Gameplay::Level>> levels(config.levels.size());
    std::vector<double> difficulty(config.levels.size(), 0.0);
    // Uses char because jobs write neighbouring entries at the same time; a vector of bool packs
    // several into one byte, and such writes would clash.
    std::vector<char> failed(config.levels.size(), 0);
    ForEachIndex(config.levels.size(), threads, [&](std::size_t i) {
      const ManifestLevel& entry = config.levels[i];
      std::vector<std::string> problems;
      std::optional<Gameplay::Level>& level = levels[i];
      // Tested before the path is joined to the folder, so a file outside it is never opened.
      if (!Gameplay::IsPlainRelativePath(entry.file)) {
        problems.push_back("file path must stay inside the levels folder");
      } else {
        bool read = false;
        const std::string levelText = ReadText(root / entry.file, read);
        if (!read) {
          problems.push_back("cannot be read");
        } else {
          auto parsed = Gameplay::ParseLevel(levelText, entry.file);
          if (!parsed.Ok()) problems.push_back(parsed.error);
          else level = std::move(parsed.level);
        }
      }
      if (entry.marker < 0 || entry.marker > 2) problems.push_back("marker " + std::to_string(entry.marker) + " is not a level marker");
      CheckReport report;
      if (level) {
        // The loop range starts at loopOffset, the same rule the plans use when they set
        // inLoopRange.
        report = CheckShippedLevel(*level, entry.solution, static_cast<int>(i) >= config.loopOffset);
        problems.insert(problems.end(), report.problems.begin(), report.problems.end());
        const LevelMeasures measures = Measure(*level, entry.solution);
        difficulty[i] = measures.difficulty;
        const auto tiles = TileKindProblems(measures);
        problems.insert(problems.end(), tiles.begin(), tiles.end());
      }
      // The searches are done by now, and from here the job touches what all jobs share: the level
      // ids, the count, the hint list and the output. Of two levels with one id, the job that gets
      // here second reports it.
      std::lock_guard lock(printing);
      if (level && !levelIds.insert(level->Id).second) problems.push_back("level id \"" + level->Id + "\" is used twice");
      for (const auto& problem : problems) std::printf("%s %s: %s\n", name.c_str(), entry.file.c_str(), problem.c_str());
      if (!problems.empty()) ++bad, failed[i] = 1;
      // Hint failures are gathered for a list of their own at the end, and this line does not add
      // them to the count.
      if (!report.hintFailure.empty()) hintFailures.push_back(name + " " + entry.file + ": " + report.hintFailure);
    });
    // Across the configuration: repeats, and marked levels out of rank.
    std::map<std::string, std::size_t> layouts;
    // Runs after all jobs are done, since ranks need the difficulty of the whole configuration,
    // and in index order, so the later of two equal layouts is the one reported.
    for (std::size_t i = 0; i < levels.size(); ++i) {
      if (!levels[i]) continue;
      std::vector<std::string> problems;
      const auto [at, first] = layouts.emplace(LayoutKey(*levels[i]), i);
      if (!first) problems.push_back("repeats " + config.levels[at->second].file + " (turned, mirrored or with the start moved)");
      if (auto rank = MarkerProblem(difficulty, i, config.levels[i].marker); !rank.empty()) problems.push_back(rank);
      for (const auto& problem : problems) std::printf("%s %s: %s\n", name.c_str(), config.levels[i].file.c_str(), problem.c_str());
      // A level already counted by its own checks is not counted again for a repeat or a rank.
      if (!problems.empty() && !failed[i]) ++bad;
    }
    std::printf("%s: %zu levels checked\n", name.c_str(), config.levels.size());
  }
  if (!hintFailures.empty()) {
    std::printf("The direction hint does not lead to the end on %zu levels:\n", hintFailures.size());
    for (const auto& line : hintFailures) std::printf("  %s\n", line.c_str());
  }
  std::printf("%d level(s) may not ship\n", bad);
  return bad;
}

}  // namespace BW::LevelTools
