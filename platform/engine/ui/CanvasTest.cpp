/*
 * Checks two promises of the canvas: which canvases and screen size belong to the current frame
 * loop, and when the list of drawables is rebuilt. The first test nests and frees loops in
 * different orders. The second applies one change per fresh scene, then compares the drawn order
 * and the structure version with those expected.
 */
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/ui/Text.h"
#include "engine/ui/UiTestSupport.h"

namespace engine {
namespace {

TEST(Canvas, EachLoopKeepsItsOwnCanvasesAndScreenAndALoopFreedFirstLeavesNothingBehind) {
  auto first = std::make_unique<testing::UiTestScene>();
  EXPECT_EQ(Canvas::Active(), (std::vector<Canvas*>{first->canvas}));
  {
    testing::UiTestScene second;  // its loop is now the current one
    EXPECT_EQ(Canvas::Active(), (std::vector<Canvas*>{second.canvas}));
    // Goes to the current loop, which is the second one; the checks below show the first canvas
    // keeping its 1080 by 1920.
    Canvas::SetScreenSize({540, 960});
    second.Step();
    EXPECT_EQ(second.canvas->PixelRect().Size(), glm::vec2(540, 960));
    EXPECT_EQ(first->canvas->PixelRect().Size(), glm::vec2(1080, 1920)) << "another loop's screen";
  }
  EXPECT_EQ(Canvas::Active(), (std::vector<Canvas*>{first->canvas})) << "the first loop is current again";
  first.reset();
  EXPECT_TRUE(Canvas::Active().empty()) << "no loop: no canvases";

  // A scene that outlives its loop disables its canvas after the loop's list is gone.
  auto loop = std::make_unique<FrameLoop>();
  // The scene is freed after the loop here, the reverse of the usual order. No expectation
  // follows: the test passes if the teardown runs through.
  auto scene = std::make_unique<Scene>();
  scene->Attach(*loop);
  scene->CreateNode("Canvas").AddComponent<Canvas>();
  EXPECT_EQ(Canvas::Active().size(), 1u);
  loop.reset();
  scene.reset();
}

TEST(Canvas, TheDrawListFollowsEveryChangeOfShapeAndOnlyThose) {
  struct Case {
    const char* change;
    std::function<void(testing::UiTestScene&, Node& a, Node& b)> apply;
    std::vector<const char*> drawn;
    bool rebuilt;
  };
  // Names appear once per graphic, so a node with an image and a text is listed twice. A parent is
  // drawn before its children, which is why moving A under B gives B, A.
  const Case cases[] = {
      {"nothing", [](auto&, Node&, Node&) {}, {"A", "B"}, false},
      {"a graphic moves", [](auto&, Node& a, Node&) { a.SetLocalPosition({5, 5, 0}); }, {"A", "B"}, false},
      {"a node is added", [](auto& ui, Node&, Node&) { ui.ImagePanel(*ui.canvasNode, "C", {0, 0}, {10, 10}); }, {"A", "B", "C"}, true},
      {"the order changes", [](auto&, Node&, Node& b) { b.SetAsFirstSibling(); }, {"B", "A"}, true},
      {"a graphic goes under another", [](auto&, Node& a, Node& b) { a.SetParent(&b); }, {"B", "A"}, true},
      {"a text is added to a node", [](auto&, Node& a, Node&) { a.AddComponent<Text>(); }, {"A", "A", "B"}, true},
      {"a node is destroyed", [](auto& ui, Node& a, Node&) { ui.scene.Destroy(a); }, {"B"}, true},
      {"a graphic leaves the canvas", [](auto&, Node& a, Node&) { a.SetParent(nullptr); }, {"B"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    testing::UiTestScene ui;
    Node& a = ui.ImagePanel(*ui.canvasNode, "A", {0, 0}, {10, 10}).GetNode();
    Node& b = ui.ImagePanel(*ui.canvasNode, "B", {0, 0}, {10, 10}).GetNode();
    ui.Step();
    // Asks for the list before the version is read, so that its first build is not mistaken for an
    // effect of the change.
    ui.canvas->Drawables();
    const auto version = ui.canvas->StructureVersion();
    c.apply(ui, a, b);
    ui.Step();
    std::vector<std::string> drawn;
    for (const Canvas::Drawable& d : ui.canvas->Drawables()) drawn.push_back(d.graphic->GetNode().Name());
    EXPECT_EQ(drawn, std::vector<std::string>(c.drawn.begin(), c.drawn.end()));
    // Checks both directions: a change of shape must alter the version, and a mere move must leave
    // it alone.
    EXPECT_EQ(ui.canvas->StructureVersion() != version, c.rebuilt);
  }
}

}  // namespace
}  // namespace engine
