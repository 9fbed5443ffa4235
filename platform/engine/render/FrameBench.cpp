// Frame CPU time headless for a scene of 2,000 nodes and 200 UI elements: the components' update,
// canvas layout, and building the draw data for the null renderer. The goal is at most 2 ms.
#include <benchmark/benchmark.h>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SceneCamera.h"
#include "engine/render/SceneCollector.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/UiCollector.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Spins its node a little every frame, so transforms are dirty as in play.
class Spinner : public Component {
 protected:
  void Update(const FrameTime& time) override { GetNode().SetLocalPosition({0, static_cast<float>(time.time) * 0.01f, 0}); }
};

void BM_FrameOf2000NodesAnd200UiElements(benchmark::State& state) {
  FrameLoop loop;
  Scene scene;
  scene.Attach(loop);
  Canvas::SetScreenSize({1080, 1920});
  scene.CreateNode("Camera").AddComponent<SceneCamera>();
  auto mesh = MeshBuilder::Box({1, 1, 1});
  auto material = std::make_shared<Material>();
  // 40 rows of 45 cells with a mesh each, plus their row nodes, trails and effects: 2,000 nodes.
  int nodes = 1;
  for (int row = 0; row < 40; ++row) {
    Node& rowNode = scene.CreateNode("Row");
    ++nodes;
    for (int cell = 0; cell < 45; ++cell, ++nodes) {
      Node& n = scene.CreateNode("Tile", &rowNode);
      n.SetLocalPosition({static_cast<float>(cell), 0, static_cast<float>(row)});
      n.AddComponent<MeshRenderer>(mesh, material);
      if (cell % 9 == 0) n.AddComponent<Spinner>();
    }
  }
  for (; nodes < 1800; ++nodes) scene.CreateNode("Empty");
  scene.CreateNode("Trail").AddComponent<TrailRenderer>();
  ParticleSettings dust;
  dust.looping = true;
  dust.rateOverTime = 50;
  scene.CreateNode("Dust").AddComponent<ParticleEmitter>(dust);
  nodes += 2;
  Node& canvasNode = scene.CreateNode("Canvas");
  canvasNode.AddComponent<Canvas>();
  for (int i = 0; i < 100; ++i) {
    Node& item = scene.CreateNode("Item", &canvasNode);
    auto& rect = item.AddComponent<RectTransform>();
    rect.SetSizeDelta({300, 80});
    rect.SetAnchoredPosition({0, static_cast<float>(i * 90 - 900)});
    item.AddComponent<Image>();
    Node& label = scene.CreateNode("Label", &item);
    label.AddComponent<RectTransform>().SetSizeDelta({300, 80});
    label.AddComponent<Text>().SetText("Item");
  }
  nodes += 201;
  NullRenderer renderer;
  RenderFrame frame;
  auto ticker = loop.AddTicker(FramePhase::Render, [&](const FrameTime&) {
    SceneCollector::Collect(scene, frame, renderer.DrawableWidth(), renderer.DrawableHeight());
    UiCollector::Collect(frame);
    renderer.Render(frame);
  });
  loop.Step(1.0 / 60);
  for (auto _ : state) loop.Step(1.0 / 60);
  state.counters["nodes"] = static_cast<double>(scene.NodeCount());
  state.counters["ui"] = static_cast<double>(renderer.LastUiCount());
  state.counters["meshes"] = static_cast<double>(renderer.LastMeshCount());
}
BENCHMARK(BM_FrameOf2000NodesAnd200UiElements)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine
