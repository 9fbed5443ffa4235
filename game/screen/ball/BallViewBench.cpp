// One frame of the ball views while the balls slide, every effect on: placement, squash, dust,
// impact, shine, trails and sounds (into a silent feedback), on the shipped level with the most
// cells, swiping round R, U, L, D as soon as the balls stop. Part of the field's frame budget
// (2 ms headless for the whole field). Run: ./dev bench BallViews
#include <benchmark/benchmark.h>

#include "engine/random/EngineRandom.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "gameplay/GameModel.h"
#include "gameplay/LevelsConfigList.h"
#include "screen/ball/BallView.h"

namespace BW::Screen {
namespace {

using Gameplay::GridVector;

// Accepts the calls and does nothing, so the bench pays for the views raising feedback but not for
// playing it.
class SilentFeedback final : public IFeedbackService {
 public:
  void Feedback(FeedbackType, engine::CancellationToken) override {}
  void Feedback(FeedbackType, engine::Node&) override {}
  void Feedback(FeedbackType, float) override {}
  void ButtonClickInvariantFeedback() override {}
  void SetBallHitSounds(std::vector<Sound>) override {}
};

// With no ball skin the views keep the mesh and material from the services. The two paint paths
// must match the names Field registers its templates under.
class PuffSkins final : public IBallSkins {
 public:
  PaintSkinLook paint{{1, 1, 1, 1}, nullptr, "FX/Dust", "FX/Explosion"};
  const BallSkinLook* CurrentBall() const override { return nullptr; }
  const PaintSkinLook* CurrentPaint() const override { return &paint; }
};

// Skips levels that fail to parse and gives nothing when none is left. The comparison is strict,
// so among equals the first wins: with 40, 55 and 55 cells it keeps the second level.
std::optional<Gameplay::Level> MostCells() {
  std::optional<Gameplay::Level> best;
  const auto read = Gameplay::ReadLevelsConfigListFromFolder(std::string(BW_ASSETS_DIR) + "/levels");
  for (const auto& config : read.list.LevelsConfigs())
    for (const auto& entry : config->Settings().Levels())
      if (auto parsed = Gameplay::ParseLevel(entry.Asset.Text, entry.Asset.Name);
          parsed.Ok() && (!best || parsed.level->Field.CellCount() > best->Field.CellCount()))
        best = std::move(*parsed.level);
  return best;
}

struct Field {
  engine::FrameLoop& loop;
  std::unique_ptr<Gameplay::GameModel> model;
  std::unique_ptr<Gameplay::SlideDriver> driver;
  engine::ConnectionBag connections;
  // Declared last and so destroyed first: its views hold plain pointers into the model and the
  // driver.
  engine::Scene scene;

  Field(const Gameplay::Level& level, engine::FrameLoop& frames, const BallViewServices& services) : loop(frames) {
    auto templates = std::make_shared<engine::TemplateRegistry>();
    // A puff that lives a moment, as the particle effects do.
    for (const char* path : {"FX/Dust", "FX/Explosion"})
      templates->Register(path, [](engine::Node& n, const engine::InstantiateArgs&) {
        // A Ref, because the whole field may be replaced within these 0.3 seconds while the tweens
        // live on; the late call then finds it empty and does nothing.
        engine::Ref<engine::Node> ref = n.GetRef();
        engine::DelayedCall(0.3, [ref] {
          if (ref) ref->GetScene().Destroy(*ref.Get());
        });
      });
    scene.SetTemplates(templates);
    model = std::make_unique<Gameplay::GameModel>(level, Gameplay::GameModelInitData{},
                                                  Gameplay::GameModelServices{std::make_shared<engine::EngineRandom>(3), &loop, services.options});
    driver = std::make_unique<Gameplay::SlideDriver>(*model, loop, services.options);
    scene.Attach(loop);
    engine::Node* root = &scene.CreateNode("Field");
    for (const auto& ball : model->Balls()) SpawnBallView(scene, root, *ball, *driver, services);
    // Extra balls appear during play and need views too. The services are captured by value, as
    // this handler outlives the constructor's parameter.
    connections += model->BallAdded.Connect([this, root, services](Gameplay::BallModel& ball) {
      SpawnBallView(scene, root, ball, *driver, services);
    });
    model->Start();
  }
};

// Each iteration is one frame of 1/60 s, including the model and the slide driver, which share the
// loop.
void BM_BallViewsFrameWhileSliding(benchmark::State& state) {
  const auto shipped = MostCells();
  if (!shipped) {
    state.SkipWithError("no shipped levels under assets/levels");
    return;
  }
  state.SetLabel(shipped->Id);
  engine::FrameLoop loop;
  engine::TweenManager tweens(loop);
  PuffSkins skins;
  const BallViewServices services{std::make_shared<ServiceMenu::DebugOptions>(), &skins, std::make_shared<SilentFeedback>(),
                                  std::make_shared<engine::Mesh>("Ball"), std::make_shared<engine::Material>(),
                                  std::make_shared<engine::Mesh>("Shine"), std::make_shared<engine::Material>()};
  auto level = std::make_unique<Field>(*shipped, loop, services);
  const GridVector round[4] = {GridVector::Right, GridVector::Up, GridVector::Left, GridVector::Down};
  std::size_t next = 0;
  for (auto _ : state) {
    // Once the level is over a fresh one takes its place, with building and teardown kept out of
    // the timing.
    if (level->model->ResultType() != Gameplay::GameResultType::Started) {
      state.PauseTiming();
      level = std::make_unique<Field>(*shipped, loop, services);
      state.ResumeTiming();
    }
    // Swiping before the step lets the slide start in this same frame. If a wall blocks it,
    // nothing moves and the next frame tries the next direction; the index goes 0, 1, 2, 3 and
    // round again.
    if (!level->model->IsAnyBallMoving()) level->model->MoveBall(round[next++ % 4]);
    loop.Step(1.0 / 60.0);
  }
}
BENCHMARK(BM_BallViewsFrameWhileSliding);

}  // namespace
}  // namespace BW::Screen
