// Frame CPU time of a busy headless scene: 2,000 world nodes (a tenth of them turning, a tenth
// tweened) and a UI canvas of 200 elements with a scrolling, culled list and a pointer test per
// frame. Goal: at most 2 ms a frame.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/scene/Math.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {
namespace {

class Spinner : public Component {
 protected:
  void Update(const FrameTime& time) override {
    Node& n = GetNode();
    n.SetLocalRotation(n.LocalRotation() * glm::angleAxis(static_cast<float>(time.deltaTime), glm::vec3(0, 1, 0)));
  }
};

RectTransform& Panel(Scene& scene, Node& parent, const std::string& name, glm::vec2 at, glm::vec2 size) {
  Node& node = scene.CreateNode(name, &parent);
  auto& rect = node.AddComponent<RectTransform>();
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(at);
  return rect;
}

void BM_SceneFrame(benchmark::State& state) {
  FrameLoop loop;
  Scene scene;
  scene.Attach(loop);
  TweenManager tweens(loop);
  tweens.SetCapacity(1500, 50);

  // World: 40 rows of 50 cells under one field node (2,000 nodes with the rows and the field).
  Node& field = scene.CreateNode("Field");
  int made = 1;
  for (int row = 0; row < 40 && made < 2000; ++row) {
    Node& r = scene.CreateNode("Row" + std::to_string(row), &field);
    ++made;
    for (int col = 0; col < 50 && made < 2000; ++col, ++made) {
      Node& cell = scene.CreateNode("Cell", &r);
      cell.SetLocalPosition({static_cast<float>(col), 0, static_cast<float>(row)});
      if (made % 10 == 0) cell.AddComponent<Spinner>();
      if (made % 10 == 5) DoLocalMoveY(cell, 1.0f, 2.0).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutQuad);
    }
  }

  // UI: 200 elements: a header of buttons and a list of 60 rows (image, label) in a scroll view.
  Canvas::SetScreenSize({1080, 1920});
  Node& canvasNode = scene.CreateNode("Canvas");
  canvasNode.AddComponent<CanvasScaler>();
  canvasNode.AddComponent<Canvas>();
  int ui = 1;
  Node& header = Panel(scene, canvasNode, "Header", {0, 860}, {1080, 200}).GetNode();
  header.AddComponent<CanvasGroup>();
  for (int i = 0; i < 20; ++i, ui += 2) {
    RectTransform& b = Panel(scene, header, "Button", {-500.0f + i * 50, 0}, {48, 48});
    b.GetNode().AddComponent<Image>();
    b.GetNode().AddComponent<Button>();
    scene.CreateNode("Label", &b.GetNode()).AddComponent<Text>().SetText("B");
  }
  RectTransform& view = Panel(scene, canvasNode, "List", {0, -100}, {1000, 1400});
  auto& scroll = view.GetNode().AddComponent<ScrollRect>();
  RectTransform& content = Panel(scene, view.GetNode(), "Content", {0, 0}, {0, 0});
  content.SetAnchors({0, 1}, {1, 1});
  content.SetPivot({0.5f, 1});
  auto& layout = content.GetNode().AddComponent<VerticalLayoutGroup>();
  layout.spacing = 8;
  layout.fitContentHeight = true;
  scroll.content = &content;
  ui += 3;
  for (int i = 0; ui + 2 <= 200; ++i, ui += 2) {
    RectTransform& row = Panel(scene, content.GetNode(), "Row", {0, 0}, {1000, 120});
    row.GetNode().AddComponent<Image>();
    scene.CreateNode("Label", &row.GetNode()).AddComponent<Text>().SetText("Player " + std::to_string(i));
  }

  EventSystem events;
  float scrollPosition = 1;
  loop.Step(1.0 / 60);
  for (auto _ : state) {
    scrollPosition = scrollPosition <= 0 ? 1 : scrollPosition - 0.01f;
    scroll.SetVerticalNormalizedPosition(scrollPosition);
    events.Process(EventSystem::PointerSample{{540, 900}, false, false, false});
    benchmark::DoNotOptimize(events.IsPointerOverUI());
    loop.Step(1.0 / 60);
  }
  state.counters["nodes"] = static_cast<double>(scene.NodeCount());
  state.counters["ui"] = ui;
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
