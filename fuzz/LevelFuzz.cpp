// Level files as the game loads them: any bytes as the file. The parser refuses a broken file with
// a message naming the level, and never accepts text that is not whole JSON; an accepted level
// writes back as itself and plays: every swipe settles and every ball rests on a floor cell.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/core/FrameLoop.h"
#include "engine/json/Json.h"
#include "engine/random/EngineRandom.h"
#include "gameplay/GameModel.h"
#include "gameplay/Level.h"
#include "gameplay/SlideDriver.h"
#include "servicemenu/DebugOptions.h"

namespace {

using BW::Fuzz::Require;
using BW::Gameplay::GridVector;

void Play(BW::Gameplay::Level level) {
  engine::FrameLoop loop;
  auto options = std::make_shared<BW::ServiceMenu::DebugOptions>();
  BW::Gameplay::GameModel model(std::move(level), {}, {std::make_shared<engine::EngineRandom>(1), &loop, options});
  BW::Gameplay::SlideDriver driver(model, loop, options);
  model.Start();
  // Every direction after every other, so corners, portals and buttons are all reached from each side.
  for (const GridVector direction : {GridVector::Up, GridVector::Right, GridVector::Down, GridVector::Left,
                                     GridVector::Left, GridVector::Down, GridVector::Right, GridVector::Up}) {
    Require(driver.PlaySwipe(direction, 0.25), "a swipe did not settle within a minute");
    for (const auto& ball : model.Balls()) {
      Require(model.Level().Field.AtOrWall(ball->Cell()) != BW::Gameplay::FieldCell::Wall,
              "a ball came to rest outside the floor", BW::Gameplay::LevelToJson(model.Level()));
    }
  }
  model.Dispose();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const BW::Fuzz::QuietLog quiet;
  const std::string_view text = BW::Fuzz::AsText(data, size);

  const BW::Gameplay::LevelParseResult parsed = BW::Gameplay::ParseLevel(text, "fuzz.json");
  if (!parsed.Ok()) {
    Require(parsed.error.rfind("Level \"fuzz.json\": ", 0) == 0, "a refusal does not name the level", parsed.error);
    return 0;
  }
  // A NUL byte is never part of JSON text, so a text holding one cannot be whole.
  Require(text.find('\0') == std::string_view::npos, "a level was accepted from text with a NUL byte");
  nlohmann::json whole;
  std::string error;
  Require(engine::TryParseJson(text, whole, error, "fuzz.json"), "a level was accepted from text that is not JSON",
          error);

  const std::string written = BW::Gameplay::LevelToJson(*parsed.level);
  const BW::Gameplay::LevelParseResult again = BW::Gameplay::ParseLevel(written, "written.json");
  Require(again.Ok(), "a written level is refused", again.error);
  Require(*again.level == *parsed.level, "a written level reads back as another level", written);

  Play(*parsed.level);
  return 0;
}
