// UI frame cost headless: a league-style list of 200 rows (avatar, name, score, place) in a scroll
// view, updated and collected into draw data each frame. Goals: at most 0.2 ms a frame while the
// list stands still, 0.5 ms while it scrolls.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/render/RenderFrame.h"
#include "engine/render/UiCollector.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {
namespace {

RectTransform& Stretch(Scene& scene, Node& parent, const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax) {
  Node& node = scene.CreateNode(name, &parent);
  auto& rect = node.AddComponent<RectTransform>();
  rect.SetAnchors(anchorMin, anchorMax);
  rect.SetSizeDelta({0, 0});
  return rect;
}

Text& Label(Scene& scene, Node& row, const std::string& text, glm::vec2 anchorMin, glm::vec2 anchorMax) {
  auto& label = Stretch(scene, row, "Label", anchorMin, anchorMax).GetNode().AddComponent<Text>();
  label.SetText(text);
  label.fontSize = 40;
  return label;
}

// The scene both benchmarks share: canvas, scroll view, content and 200 rows, each row with two
// images and three labels. Members are destroyed in reverse order, so the scene goes before the
// loop it is attached to.
struct LeagueList {
  FrameLoop loop;
  Scene scene;
  ScrollRect* scroll = nullptr;
  RenderFrame frame;

  LeagueList() {
    scene.Attach(loop);
    Canvas::SetScreenSize({1080, 1920});
    Node& canvasNode = scene.CreateNode("Canvas");
    canvasNode.AddComponent<CanvasScaler>();
    canvasNode.AddComponent<Canvas>();
    RectTransform& view = Stretch(scene, canvasNode, "League", {0.05f, 0.1f}, {0.95f, 0.85f});
    scroll = &view.GetNode().AddComponent<ScrollRect>();
    // Both anchors lie on the view's top edge, so the content starts with no height of its own.
    // The layout group supplies it: 200 rows of 110 plus 199 gaps of 6 make 23194. The pivot at
    // the top makes it grow downwards.
    RectTransform& content = Stretch(scene, view.GetNode(), "Content", {0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    auto& layout = content.GetNode().AddComponent<VerticalLayoutGroup>();
    layout.spacing = 6;
    layout.fitContentHeight = true;
    scroll->content = &content;
    for (int i = 0; i < 200; ++i) {
      Node& row = scene.CreateNode("Row", &content.GetNode());
      // Only the height of 110 lasts: controlChildWidth is on by default, so the group replaces
      // 900 with the content's width.
      row.AddComponent<RectTransform>().SetSizeDelta({900, 110});
      auto& background = row.AddComponent<Image>();
      background.shape = Image::Shape::RoundedRectangle;
      background.cornerRadius = 16;
      auto& avatar = Stretch(scene, row, "Avatar", {0.02f, 0.1f}, {0.12f, 0.9f}).GetNode().AddComponent<Image>();
      avatar.shape = Image::Shape::Circle;
      Label(scene, row, std::to_string(i + 1), {0.13f, 0}, {0.22f, 1});
      Label(scene, row, "Player " + std::to_string(i + 1), {0.23f, 0}, {0.7f, 1});
      Label(scene, row, std::to_string(5000 - i * 17), {0.72f, 0}, {0.98f, 1});
    }
    // Runs one frame during construction, so the first layout of all rows falls outside the
    // measured loop.
    Frame();
  }

  void Frame() {
    loop.Step(1.0 / 60);
    frame.Clear();
    UiCollector::Collect(frame);
    // Stops the compiler from discarding the collected draw data as unused.
    benchmark::DoNotOptimize(frame.ui.data());
  }
};

void BM_LeagueListStatic(benchmark::State& state) {
  LeagueList list;
  for (auto _ : state) list.Frame();
  // The number of draw commands in the last frame, not a sum over the iterations.
  state.counters["commands"] = static_cast<double>(list.frame.ui.size());
}
BENCHMARK(BM_LeagueListStatic)->Unit(benchmark::kMicrosecond);

void BM_LeagueListScrolling(benchmark::State& state) {
  LeagueList list;
  float position = 1;
  for (auto _ : state) {
    // Moves from 1 towards 0 in about 500 frames and then jumps back to 1, so every iteration sets
    // a new position however long the benchmark runs.
    position = position <= 0 ? 1 : position - 0.002f;
    list.scroll->SetVerticalNormalizedPosition(position);
    list.Frame();
  }
  state.counters["commands"] = static_cast<double>(list.frame.ui.size());
}
BENCHMARK(BM_LeagueListScrolling)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
