// play: replays a move string on a level file, headless, with the game's own model and the ball
// view's slide timing, and prints the grid after each swipe and the result.
//
//   play [--json] [--seed N] [--dt SECONDS] [--wait SECONDS] LEVEL.json MOVES
//
// MOVES is a string of U, R, D, L. --wait steps the clock that long after each swipe has settled
// (buttons drop after 3 s). With --json every swipe prints one object
//   {"move", "moved", "balls": [[x, y], ...], "painted", "empty_left", "state"}
// and a last one {"final": true, "grid": [rows of digits, row 0 first], "complete", "moves_done"}.
// Exit codes: 0 replayed, 1 bad arguments, 2 the level cannot be loaded, 3 a swipe did not settle.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/random/EngineRandom.h"
#include "gameplay/GameModel.h"
#include "gameplay/Level.h"
#include "gameplay/LevelText.h"
#include "gameplay/SlideDriver.h"
#include "servicemenu/DebugOptions.h"
#include "utilities/ExceptionText.h"

namespace {

using namespace BW::Gameplay;
using Json = nlohmann::ordered_json;

struct Options {
  bool json = false;
  std::uint64_t seed = 1;
  double dt = 1.0 / 60.0;
  double wait = 0;
  std::string levelPath;
  std::string moves;
};

int Usage(const std::string& problem) {
  std::cerr << "play: " << problem << "\n"
            << "usage: play [--json] [--seed N] [--dt SECONDS] [--wait SECONDS] LEVEL.json MOVES\n";
  return 1;
}

std::optional<double> ParseSeconds(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0' || !(value >= 0) || value > 3600) return std::nullopt;
  return value;
}

Json SwipeRecord(char move, bool moved, const GameModel& model) {
  Json balls = Json::array();
  for (const auto& ball : model.Balls()) balls.push_back(Json::array({ball->Cell().x, ball->Cell().y}));
  return Json{{"move", std::string(1, move)},
              {"moved", moved},
              {"balls", balls},
              {"painted", model.State().Cells().Count(FieldCell::Filled)},
              {"empty_left", model.State().LeftEmptyCells()},
              {"state", std::string(ToString(model.ResultType()))}};
}

Json FinalRecord(const GameModel& model) {
  const FieldGrid& cells = model.State().Cells();
  Json grid = Json::array();
  for (int y = 0; y < cells.Height(); ++y) {
    std::string row;
    for (int x = 0; x < cells.Width(); ++x) row += static_cast<char>('0' + static_cast<int>(cells.At(x, y)));
    grid.push_back(row);
  }
  return Json{{"final", true},
              {"grid", grid},
              {"complete", model.ResultType() == GameResultType::Complete},
              {"moves_done", model.State().MovesDone()}};
}

}  // namespace

static int Run(int argc, char** argv) {
  Options options;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    if (arg == "--json") {
      options.json = true;
    } else if (arg == "--seed") {
      auto v = value();
      if (!v || v->empty() || v->find_first_not_of("0123456789") != std::string::npos) return Usage("--seed needs a number");
      options.seed = std::strtoull(v->c_str(), nullptr, 10);
    } else if (arg == "--dt" || arg == "--wait") {
      auto v = value();
      auto seconds = v ? ParseSeconds(*v) : std::nullopt;
      if (!seconds || (arg == "--dt" && *seconds <= 0)) return Usage(arg + " needs a number of seconds");
      (arg == "--dt" ? options.dt : options.wait) = *seconds;
    } else if (arg.rfind("--", 0) == 0) {
      return Usage("unknown option " + arg);
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 2) return Usage("needs a level file and a move string");
  options.levelPath = positional[0];
  options.moves = positional[1];
  for (char c : options.moves) {
    if (!DirectionFromLetter(c)) return Usage(std::string("move letters are U, R, D and L, not '") + c + "'");
  }

  std::ifstream in(options.levelPath, std::ios::binary);
  if (!in) {
    std::cerr << "play: Level \"" << options.levelPath << "\": the file cannot be read\n";
    return 2;
  }
  std::ostringstream text;
  text << in.rdbuf();
  const std::string name = std::filesystem::path(options.levelPath).filename().string();
  LevelParseResult parsed = ParseLevel(text.str(), name);
  if (!parsed.Ok()) {
    std::cerr << "play: " << parsed.error << "\n";
    return 2;
  }

  engine::FrameLoop loop;
  auto debugOptions = std::make_shared<BW::ServiceMenu::DebugOptions>();
  GameModel model(std::move(*parsed.level), {}, {std::make_shared<engine::EngineRandom>(options.seed), &loop, debugOptions});
  SlideDriver driver(model, loop, debugOptions);
  model.Start();
  // The level with its tiles first (S start, T sticky, C corner, B button, X x3, digits portals),
  // then the live cells after each swipe.
  if (!options.json) std::cout << LevelToText(model.Level()) << "\n";

  for (char move : options.moves) {
    const int before = model.State().MovesDone();
    const bool settled = driver.PlaySwipe(*DirectionFromLetter(move), options.dt);
    if (settled && options.wait > 0) loop.RunFor(options.wait, options.dt);
    const bool moved = model.State().MovesDone() != before;
    if (options.json) {
      std::cout << SwipeRecord(move, moved, model).dump() << "\n";
    } else {
      std::cout << "move " << move << (moved ? "" : " (no ball moved)") << ", " << ToString(model.ResultType())
                << ", " << model.State().LeftEmptyCells() << " left\n"
                << RenderModelText(model) << "\n";
    }
    if (!settled) {
      std::cerr << "play: the slides of move " << move << " did not settle\n";
      return 3;
    }
  }
  if (options.json) {
    std::cout << FinalRecord(model).dump() << "\n";
  } else {
    std::cout << (model.ResultType() == GameResultType::Complete ? "complete" : "not complete") << " after "
              << model.State().MovesDone() << " moves\n";
  }
  return 0;
}

int main(int argc, char** argv) {
  return BW::Utilities::RunTool("play", [&] { return Run(argc, argv); });
}
