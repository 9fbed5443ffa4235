#include "DemoScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/scene/Node.h"

namespace {

using engine::InputEvent;
using engine::KeyCode;

// The play scene on the first shipped level: a corridor of five floor cells, the ball on the second,
// the start painted.
struct PlayFixture {
  PlayFixture() {
    scene.Attach(loop);
    demo::DemoScene::Services services;
    services.input = &input;
    services.levelsRoot = std::filesystem::path(BW_ASSETS_DIR) / "levels";
    play = std::make_unique<demo::DemoScene>(scene, std::move(services));
  }

  void Frame(std::vector<InputEvent> events = {}) {
    input.BeginFrame();
    for (const auto& event : events) input.Feed(event);
    loop.Step(1.0 / 60.0);
  }
  // The ball's place on the field, in cells from the field's centre.
  glm::vec3 Ball() const {
    for (engine::Node* root : scene.Roots()) {
      if (root->Name() != "Field" || root->IsDestroyRequested()) continue;
      for (engine::Node* child : root->Children())
        if (child->Name() == "Ball") return child->LocalPosition();
    }
    ADD_FAILURE() << "no ball on the field";
    return {};
  }

  engine::FrameLoop loop;
  engine::Scene scene;
  engine::Input input;
  std::unique_ptr<demo::DemoScene> play;
};

TEST(DemoScene, BallSlidesBetweenCellsAndStopsOnTheCellTheModelPainted) {
  PlayFixture f;
  auto& play = f.play;
  ASSERT_EQ(play->FloorCells(), 5);
  f.Frame();
  const float start = f.Ball().x;
  f.Frame({InputEvent::Key(InputEvent::Type::KeyDown, KeyCode::A)});
  EXPECT_EQ(play->PaintedCells(), 2);
  std::vector<float> xs;
  for (int i = 0; i < 10; ++i) {
    f.Frame();
    xs.push_back(f.Ball().x);
  }
  // One cell left: at least one frame shows it on the way, it never goes back or past, and it rests
  // exactly one cell over.
  EXPECT_TRUE(std::any_of(xs.begin(), xs.end(), [&](float x) { return x < start && x > start - 1; }));
  for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_LE(xs[i], xs[i - 1]);
  EXPECT_FLOAT_EQ(xs.back(), start - 1);
  EXPECT_EQ(play->MovesDone(), 1);
}

TEST(DemoScene, ADragCountsAsASwipeFromAFifthOfAnInch) {
  // No screen given: the fallback density of 160 dpi makes a fifth of an inch 32 pixels.
  struct Case {
    float dragPx;
    int moves;
  };
  for (const Case c : {Case{31, 0}, Case{33, 1}}) {
    SCOPED_TRACE(c.dragPx);
    PlayFixture f;
    const glm::vec2 from{500, 500};
    f.Frame({InputEvent::Pointer(InputEvent::Type::PointerDown, engine::PointerDevice::Mouse, 0, from)});
    f.Frame({InputEvent::Pointer(InputEvent::Type::PointerMove, engine::PointerDevice::Mouse, 0, from - glm::vec2(c.dragPx, 0))});
    f.Frame({InputEvent::Pointer(InputEvent::Type::PointerUp, engine::PointerDevice::Mouse, 0, from - glm::vec2(c.dragPx, 0))});
    for (int i = 0; i < 10; ++i) f.Frame();
    EXPECT_EQ(f.play->MovesDone(), c.moves);
  }
}

}  // namespace
