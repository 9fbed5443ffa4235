#include "screen/input/GameplayControls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/scene/Scene.h"
#include "gameplay/GameplayTestFixture.h"

namespace BW::Screen {
namespace {

using engine::InputEvent;
using engine::KeyCode;
using engine::PointerDevice;
using Gameplay::GridVector;
using Type = InputEvent::Type;

// One frame's events.
using Frame = std::vector<InputEvent>;

InputEvent Down(float x, float y, PointerDevice device = PointerDevice::Touch) {
  return InputEvent::Pointer(Type::PointerDown, device, 0, {x, y});
}
InputEvent To(float x, float y, PointerDevice device = PointerDevice::Touch) {
  return InputEvent::Pointer(Type::PointerMove, device, 0, {x, y});
}
InputEvent Up(float x, float y, PointerDevice device = PointerDevice::Touch) {
  return InputEvent::Pointer(Type::PointerUp, device, 0, {x, y});
}
InputEvent Cancel(float x, float y) { return InputEvent::Pointer(Type::PointerCancel, PointerDevice::Touch, 0, {x, y}); }
InputEvent Key(KeyCode key) { return InputEvent::Key(Type::KeyDown, key); }
// Frames with no events, long enough for a one-cell slide to end.
const Frame kIdle{};

// Every cell is sticky, so each move that reaches the model slides exactly one cell, lasts three
// 10 ms frames, and shows its direction.
struct ControlsRig {
  Gameplay::Testing::Play play{{"#########", "#TTTTTTT#", "#TTTTTTT#", "#TTTTTTT#", "#TTSTTTT#",
                                "#TTTTTTT#", "#TTTTTTT#", "#TTTTTTT#", "#########"}};
  engine::Input input;
  engine::Screen screen;
  engine::Scene scene;
  GameplayControls* controls = nullptr;
  std::vector<GridVector> moves;
  engine::ScopedConnection moved;

  explicit ControlsRig(float dpi) {
    screen.SetReportedDpi(dpi);
    scene.Attach(play.loop);
    controls = &scene.CreateNode("Controls").AddComponent<GameplayControls>(GameplayControls::Services{
        &input, &screen, [](glm::vec2 p) { return p.x < 100; }});  // a HUD strip along the left edge
    controls->Init(play.model.get());
    moved = play.model->Balls()[0]->MoveTriggered.Connect(
        [this](GridVector from, GridVector to) { moves.push_back({(to.x > from.x) - (to.x < from.x), (to.y > from.y) - (to.y < from.y)}); });
    play.loop.Step(0.01);  // components first update in the frame after they were added
  }
  void Run(const std::vector<Frame>& frames) {
    for (const Frame& frame : frames) {
      input.BeginFrame();
      for (const InputEvent& e : frame) input.Feed(e);
      play.loop.Step(0.01);
    }
  }
};

TEST(GameplayControls, InputsGiveTheirMoves) {
  const GridVector U = GridVector::Up, D = GridVector::Down, L = GridVector::Left, R = GridVector::Right;
  struct Case {
    const char* name;
    float dpi;
    std::vector<Frame> frames;
    std::vector<GridVector> moves;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const auto mouse = PointerDevice::Mouse;
  // At 100 dpi, 20 px is the release threshold and 40 px the one while dragging.
  const Case cases[] = {
      {"keys W and D in one frame: W only", 100, {{Key(KeyCode::D), Key(KeyCode::W)}}, {U}},
      {"S before A, then D", 100, {{Key(KeyCode::A), Key(KeyCode::S)}, kIdle, kIdle, kIdle, {Key(KeyCode::D)}}, {D, R}},
      {"A alone", 100, {{Key(KeyCode::A)}}, {L}},
      {"the arrows, after the letters", 100, {{Key(KeyCode::Left), Key(KeyCode::W)}, kIdle, kIdle, kIdle, {Key(KeyCode::Down)}}, {U, D}},
      {"key while sliding is dropped", 100, {{Key(KeyCode::D)}, {Key(KeyCode::W)}, kIdle, kIdle, kIdle, kIdle}, {R}},
      {"0.3 in released moves at release", 100, {{Down(500, 500)}, {To(530, 500)}, kIdle, {Up(530, 500)}}, {R}},
      {"0.3 in still held does not move", 100, {{Down(500, 500)}, {To(530, 500)}, kIdle, kIdle, kIdle}, {}},
      {"under 0.2 in released does not move", 100, {{Down(500, 500)}, {Up(519, 500)}}, {}},
      {"0.4 in held moves at once", 100, {{Down(500, 500)}, {To(500, 460)}}, {D}},
      // The second 0.4 in comes while the ball slides and is dropped, but the drag is measured
      // again from there: only a third one moves the ball again.
      {"long drag moves every 0.4 in, dropped while sliding", 100,
       {{Down(500, 500)}, {To(541, 500)}, {To(582, 500)}, kIdle, kIdle, kIdle, {To(610, 500)}, {To(623, 500)}}, {R, R}},
      {"(3, -3) beyond the threshold moves Down", 100, {{Down(500, 500)}, {Up(530, 470)}}, {D}},
      {"perfect diagonal counts as vertical", 100, {{Down(500, 500)}, {Up(470, 530)}}, {U}},
      {"longer axis wins", 100, {{Down(500, 500)}, {Up(469, 530)}}, {L}},
      {"touch begun over the UI never moves", 100, {{Down(50, 500)}, {To(300, 500)}, {Up(300, 500)}}, {}},
      {"swipe ending over the UI still moves", 100, {{Down(300, 500)}, {Up(50, 500)}}, {L}},
      {"cancelled touch, then a UI touch: no move from the old start", 100,
       {{Down(500, 500)}, {To(510, 500)}, {Cancel(510, 500)}, kIdle, {Down(90, 500)}, {Up(540, 500)}}, {}},
      {"cancelled touch does not move at its next release", 100,
       {{Down(500, 500)}, {Cancel(500, 500)}, kIdle, {Down(50, 500)}, {To(500, 420)}, {Up(500, 420)}}, {}},
      // An unknown density counts as 160 dpi: 30 px is under 0.2 in, 40 px is over.
      {"dpi 0: 30 px released does not move", 0, {{Down(500, 500)}, {Up(530, 500)}}, {}},
      {"dpi 0: 40 px released moves", 0, {{Down(500, 500)}, {Up(540, 500)}}, {R}},
      {"dpi unknown: 30 px released does not move", nan, {{Down(500, 500)}, {Up(530, 500)}}, {}},
      {"dpi 0: a mouse held still never moves", 0,
       {{Down(500, 500, mouse)}, kIdle, kIdle, kIdle, {Up(500, 500, mouse)}}, {}},
      {"mouse drag held moves at 0.4 in", 100, {{Down(500, 500, mouse)}, {To(500, 545, mouse)}, kIdle}, {U}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ControlsRig rig(c.dpi);
    rig.Run(c.frames);
    EXPECT_EQ(rig.moves, c.moves);
  }
}

TEST(GameplayControls, StartPointFollowsTheSwipe) {
  ControlsRig rig(100);
  rig.Run({{Down(500, 500)}});
  EXPECT_EQ(rig.controls->TouchStart(), glm::vec2(500, 500));
  rig.Run({{To(545, 500)}});  // a move measures the next one from here
  EXPECT_EQ(rig.controls->TouchStart(), glm::vec2(545, 500));
  rig.Run({{Up(545, 500)}});
  EXPECT_FALSE(rig.controls->TouchStart());
  rig.Run({{Down(500, 500)}, {Cancel(500, 500)}});
  EXPECT_FALSE(rig.controls->TouchStart());
  rig.Run({kIdle, {Down(500, 500)}, {Up(500, 500)}, {Down(50, 500)}});
  EXPECT_FALSE(rig.controls->TouchStart());
}

TEST(GameplayControls, NoModelOrInputMovesNothing) {
  ControlsRig rig(100);
  rig.controls->Init(nullptr);
  rig.Run({{Key(KeyCode::W)}, {Down(500, 500)}, {Up(600, 500)}});
  EXPECT_TRUE(rig.moves.empty());
}

}  // namespace
}  // namespace BW::Screen
