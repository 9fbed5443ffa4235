#include "ui/widgets/FitToParentScaler.h"

#include <gtest/gtest.h>

#include "ui/widgets/WidgetTestSupport.h"

namespace BW::Ui {
namespace {

TEST(FitToParentScalerTest, TakesTheTighterOfWidthAndHeight) {
  struct Case {
    glm::vec2 own;
    float scale;
  };
  const Case cases[] = {
      {{400, 100}, 0.5f},  // twice as wide as the parent, as tall as it
      {{100, 50}, 2},
      {{50, 200}, 0.5f},
      {{0, 100}, 3},  // no width: left as it was
  };
  for (const Case& c : cases) {
    Testing::WidgetScene ui;
    auto& parent = ui.Panel(*ui.canvasNode, "parent", {0, 0}, {200, 100});
    auto& child = ui.Panel(parent.GetNode(), "child", {0, 0}, c.own);
    child.GetNode().SetLocalScale(glm::vec3(3));
    child.GetNode().AddComponent<FitToParentScaler>();
    ui.Step();
    ui.Step();
    EXPECT_EQ(child.GetNode().LocalScale(), glm::vec3(c.scale)) << c.own.x << " x " << c.own.y;
  }
}

}  // namespace
}  // namespace BW::Ui
