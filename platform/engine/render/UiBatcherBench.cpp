// Planning the batches of a long list drawn at once: 200 rows of panel, avatar, name and score,
// 800 commands. The window renderer plans every frame, so this is main-thread time on top of the
// draw data.
#include <benchmark/benchmark.h>

#include "engine/render/UiBatcher.h"

namespace engine {
namespace {

void BM_PlanBatchesOf200ListRows(benchmark::State& state) {
  const auto avatar = Texture::SoftDot(32, "avatar");
  std::vector<UiDrawCommand> commands;
  const auto add = [&](UiDrawCommand::Kind kind, glm::vec2 lo, glm::vec2 size, std::shared_ptr<Texture> texture) {
    UiDrawCommand c;
    c.kind = kind;
    c.corners[0] = lo;
    c.corners[1] = lo + glm::vec2(0, size.y);
    c.corners[2] = lo + size;
    c.corners[3] = lo + glm::vec2(size.x, 0);
    c.texture = std::move(texture);
    c.text = kind == UiDrawCommand::Kind::Text ? "Player" : "";
    c.fontSize = 30;
    c.clip = glm::vec4(0, 0, 1080, 1920);
    commands.push_back(std::move(c));
  };
  for (int row = 0; row < 200; ++row) {
    const glm::vec2 at(40, 1880 - static_cast<float>(row) * 90);
    add(UiDrawCommand::Kind::Rect, at, {1000, 84}, nullptr);
    add(UiDrawCommand::Kind::Rect, at + glm::vec2(10, 7), {70, 70}, avatar);
    add(UiDrawCommand::Kind::Text, at + glm::vec2(100, 20), {500, 44}, nullptr);
    add(UiDrawCommand::Kind::Text, at + glm::vec2(800, 20), {180, 44}, nullptr);
  }
  UiBatcher batcher;
  UiDrawPlan plan;
  for (auto _ : state) {
    batcher.Plan(commands, plan);
    benchmark::DoNotOptimize(plan.order.data());
  }
  state.counters["commands"] = static_cast<double>(commands.size());
  state.counters["draw_calls"] = static_cast<double>(plan.DrawCalls());
}
BENCHMARK(BM_PlanBatchesOf200ListRows)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
