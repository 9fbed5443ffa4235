#include "screen/ball/BallMovement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/random/EngineRandom.h"
#include "engine/scene/Scene.h"
#include "gameplay/GameModel.h"
#include "gameplay/GameplayTestFixture.h"
#include "screen/input/GameplayControls.h"

namespace BW::Screen {
namespace {

using Gameplay::BallModel;
using Gameplay::BallSlide;
using Gameplay::FieldCell;
using Gameplay::GameModel;
using Gameplay::GridVector;

Gameplay::Level ShippedLevel(const std::string& file) {
  std::ifstream in(std::string(BW_ASSETS_DIR) + "/levels/" + file);
  std::stringstream text;
  text << in.rdbuf();
  auto parsed = Gameplay::ParseLevel(text.str(), file);
  if (!parsed.Ok()) throw std::runtime_error(parsed.error);
  return *parsed.level;
}

std::set<std::pair<int, int>> Painted(const Gameplay::IGameModel& model) {
  std::set<std::pair<int, int>> out;
  const auto& cells = model.State().Cells();
  for (int y = 0; y < cells.Height(); ++y)
    for (int x = 0; x < cells.Width(); ++x)
      if (cells.At(x, y) == FieldCell::Filled) out.insert({x, y});
  return out;
}

// A level on the stepped clock as the game screen holds it: the model, the slide driver, a ball
// view per ball (extra balls get theirs when they appear) and the controls fed by touch drags.
// Every reported cell is kept with its frame time and the exact time its slide reached it.
struct Field {
  static constexpr double kDt = 1.0 / 60.0;

  engine::FrameLoop loop;
  std::shared_ptr<ServiceMenu::DebugOptions> options = std::make_shared<ServiceMenu::DebugOptions>();
  std::unique_ptr<GameModel> model;
  std::unique_ptr<Gameplay::SlideDriver> driver;
  engine::Scene scene;
  engine::Input input;
  engine::Screen screen;
  GameplayControls* controls = nullptr;
  std::map<int, BallMovement*> views;
  engine::ConnectionBag connections;

  struct Report {
    int ball;
    GridVector cell;
    double at;   // frame time of the report
    double due;  // when the closed-form motion reached the cell
  };
  std::vector<Report> reports;
  std::set<std::pair<int, int>> unreportedPaint;  // start cells of balls: painted without a slide

  struct Track {
    BallSlide slide;
    double begin = 0;
    double lastEnd = 0;
    bool finishing = false;
  };
  std::map<int, Track> tracks;

  explicit Field(const Gameplay::Level& level) {
    model = std::make_unique<GameModel>(level, Gameplay::GameModelInitData{},
                                        Gameplay::GameModelServices{std::make_shared<engine::EngineRandom>(1), &loop, options});
    driver = std::make_unique<Gameplay::SlideDriver>(*model, loop, options);
    unreportedPaint = Painted(*model);
    scene.Attach(loop);
    screen.SetReportedDpi(160);
    controls = &scene.CreateNode("Controls").AddComponent<GameplayControls>(GameplayControls::Services{&input, &screen, {}});
    controls->Init(model.get());
    for (const auto& ball : model->Balls()) Spawn(*ball);
    connections += model->BallAdded.Connect([this](BallModel& ball) {
      unreportedPaint.insert({ball.Cell().x, ball.Cell().y});
      Spawn(ball);
    });
    model->Start();
    Frame({});
  }

  void Spawn(BallModel& ball) {
    views[ball.Id()] = &scene.CreateNode("Ball").AddComponent<BallMovement>(ball, *driver);
    BallModel* b = &ball;
    connections += ball.MoveTweenStarted.Connect([this, b](GridVector from, GridVector to, float) {
      Track& t = tracks[b->Id()];
      // A slide started as another ends (corner, portal, x3) begins at that end, not at the frame.
      t.begin = t.finishing ? t.lastEnd : loop.Now(engine::Clock::Scaled);
      t.slide = BallSlide(from, to, options->BallStartVelocity(), options->BallAcceleration());
    });
    connections += ball.MoveTweenFinished.Connect([this, b] {
      Track& t = tracks[b->Id()];
      t.finishing = true;
      t.lastEnd = t.begin + t.slide.Duration();
    });
    connections += ball.MoveTweenPostFinished.Connect([this, b] { tracks[b->Id()].finishing = false; });
    connections += ball.MovedThroughCell.Connect([this, b](GridVector cell) {
      const Track& t = tracks[b->Id()];
      double due = t.lastEnd;  // a portal's exit is reported as the ball lands on it
      for (int k = 1; k <= t.slide.Length(); ++k)
        if (t.slide.CellAt(k) == cell && b->IsMoveTweenActive()) due = t.begin + t.slide.ReachTime(k);
      reports.push_back({b->Id(), cell, loop.Now(engine::Clock::Scaled), due});
    });
  }

  void Frame(const std::vector<engine::InputEvent>& events) {
    input.BeginFrame();
    for (const auto& e : events) input.Feed(e);
    loop.Step(kDt);
    CheckViews();
  }

  // The paint shown follows the reports, so it may never be ahead of the ball or behind it: a
  // sliding ball's view stands on the last cell reported in its slide.
  void CheckViews() {
    for (const auto& [id, view] : views) {
      const BallModel& ball = view->Model();
      const glm::vec3 at = view->GetNode().LocalPosition();
      const auto slide = driver->SlideOf(ball);
      if (!slide) {
        EXPECT_EQ(at, BallMovement::CellToLocal(ball.Cell())) << "ball " << id << " at rest";
        continue;
      }
      const GridVector shown = BallMovement::LocalToCell(at);
      const auto& passed = ball.MovedThroughCells();
      EXPECT_EQ(passed.empty() ? slide->motion.From() : passed.back(), shown)
          << "ball " << id << " at t=" << loop.Now(engine::Clock::Scaled);
    }
  }

  void Swipe(GridVector direction) {
    for (int i = 0; i < 600 && model->IsAnyBallMoving(); ++i) Frame({});
    const glm::vec2 start{500, 500};
    const glm::vec2 end = start + glm::vec2(direction.x, direction.y) * 100.0f;  // 0.625 in
    using T = engine::InputEvent::Type;
    Frame({engine::InputEvent::Pointer(T::PointerDown, engine::PointerDevice::Touch, 0, start)});
    Frame({engine::InputEvent::Pointer(T::PointerMove, engine::PointerDevice::Touch, 0, end)});
    Frame({engine::InputEvent::Pointer(T::PointerUp, engine::PointerDevice::Touch, 0, end)});
  }
  void Settle() {
    for (int i = 0; i < 600 && model->IsAnyBallMoving(); ++i) Frame({});
  }
};

// The shipped levels and their stored solutions, from the manifest the level program writes.
struct ShippedSolution {
  std::string file;
  std::string solution;
};
std::vector<ShippedSolution> ShippedSolutions() {
  std::ifstream in(std::string(BW_ASSETS_DIR) + "/levels/levels_configs.json");
  const auto manifest = nlohmann::json::parse(in);
  std::vector<ShippedSolution> out;
  for (const auto& config : manifest.at("levelsConfigs"))
    for (const auto& entry : config.at("levels"))
      out.push_back({entry.at("file").get<std::string>(), entry.value("solution", std::string())});
  return out;
}

TEST(BallMovement, ShippedLevelsPlayThroughTheBallViewsAsTheyPlayHeadless) {
  // The first shipped level of each mix, so every tile kind is played through the views.
  const struct {
    const char* what;
    bool (*wanted)(const Gameplay::Level&);
  } mixes[] = {
      {"portals and an x3 tile", [](const Gameplay::Level& l) { return !l.PortalTiles.empty() && !l.X3Tiles.empty(); }},
      {"portals and a corner", [](const Gameplay::Level& l) { return !l.PortalTiles.empty() && !l.CornerTiles.empty(); }},
      {"a corner and a button", [](const Gameplay::Level& l) { return !l.CornerTiles.empty() && !l.ButtonTiles.empty(); }},
      {"a sticky tile and a button", [](const Gameplay::Level& l) { return !l.StickyTiles.empty() && !l.ButtonTiles.empty(); }},
  };
  std::vector<ShippedSolution> levels;
  const auto shipped = ShippedSolutions();
  for (const auto& mix : mixes) {
    const auto found = std::find_if(shipped.begin(), shipped.end(), [&](const ShippedSolution& s) {
      return !s.solution.empty() && mix.wanted(ShippedLevel(s.file));
    });
    ASSERT_NE(found, shipped.end()) << "no shipped level has " << mix.what;
    levels.push_back(*found);
  }
  for (const auto& l : levels) {
    SCOPED_TRACE(l.file + " " + l.solution);
    Gameplay::Testing::ScopedDevLogCapture quiet;
    const Gameplay::Level level = ShippedLevel(l.file);
    Field field(level);
    for (const char* c = l.solution.c_str(); *c && field.model->ResultType() == Gameplay::GameResultType::Started; ++c)
      field.Swipe(*Gameplay::DirectionFromLetter(*c));
    field.Settle();
    ASSERT_EQ(field.model->ResultType(), Gameplay::GameResultType::Complete);
    ASSERT_FALSE(field.reports.empty());

    for (const auto& r : field.reports) {
      SCOPED_TRACE("ball " + std::to_string(r.ball) + " cell " + Gameplay::ToString(r.cell));
      EXPECT_GE(r.at + 1e-9, r.due);            // never ahead of the ball
      EXPECT_LT(r.at, r.due + Field::kDt + 1e-9);  // on the first frame after it got there
    }
    // Every painted cell was shown by a report or is where a ball stood without sliding.
    std::set<std::pair<int, int>> shown = field.unreportedPaint;
    for (const auto& r : field.reports) shown.insert({r.cell.x, r.cell.y});
    EXPECT_EQ(shown, Painted(*field.model));

    // The same moves through the headless player give the same grid.
    engine::FrameLoop loop;
    GameModel headless(level, {}, {std::make_shared<engine::EngineRandom>(1), &loop, field.options});
    Gameplay::SlideDriver driver(headless, loop, field.options);
    headless.Start();
    for (const char* c = l.solution.c_str(); *c; ++c) driver.PlaySwipe(*Gameplay::DirectionFromLetter(*c));
    EXPECT_EQ(headless.ResultType(), Gameplay::GameResultType::Complete);
    EXPECT_EQ(Painted(headless), Painted(*field.model));
    EXPECT_EQ(headless.State().LeftEmptyCells(), 0);
  }
}

TEST(BallMovement, CellsAndLocalPositions) {
  EXPECT_EQ(BallMovement::CellToLocal({3, 7}), glm::vec3(3, -0.5f, 7));
  const struct {
    glm::vec3 local;
    GridVector cell;
  } cases[] = {{{2.4f, -0.5f, 1.6f}, {2, 2}}, {{2.5f, 0, 3.5f}, {2, 4}}, {{-0.5f, 0, -1.5f}, {0, -2}}, {{5, 9, 1}, {5, 1}}};
  for (const auto& c : cases) EXPECT_EQ(BallMovement::LocalToCell(c.local), c.cell) << c.local.x << "," << c.local.z;
}

// A portal jump puts the view on the exit at once, after BeforeTranslated, whose handlers still
// see the ball where it entered.
TEST(BallMovement, PortalJumpMovesTheViewAtOnce) {
  Field field(Gameplay::LevelFromText({"#######", "#S.1###", "###.###", "###1..#", "#######"}));
  BallMovement& view = *field.views[0];
  std::vector<glm::vec3> seenBefore;
  auto c = view.BeforeTranslated.Connect([&] { seenBefore.push_back(view.GetNode().LocalPosition()); });
  std::vector<glm::vec3> atJump;
  auto t = view.Model().Translated.Connect([&] { atJump.push_back(view.GetNode().LocalPosition()); });
  field.Swipe(GridVector::Right);
  field.Settle();
  ASSERT_EQ(seenBefore.size(), 1u);
  EXPECT_EQ(BallMovement::LocalToCell(seenBefore[0]), (GridVector{3, 3}));
  EXPECT_EQ(view.Model().Cell(), (GridVector{5, 1}));
  EXPECT_EQ(view.GetNode().LocalPosition(), BallMovement::CellToLocal({5, 1}));
}

}  // namespace
}  // namespace BW::Screen
