// The field of the largest shipped level with every effect on, headless: the tile views, the hint
// arrow re-aimed after each move, the ball views (squash, trail, dust, shine), the camera's bump,
// the game's sounds through the null mixer, and the draw data for the null renderer. The balls are
// swiped round R, U, L, D as soon as they stop. Goals: a frame within 2 ms, the level's objects
// built within 5 ms (release build). Run: ./dev bench LevelObjects
#include <benchmark/benchmark.h>

#include "engine/audio/NullAudioBackend.h"
#include "engine/di/Container.h"
#include "engine/random/EngineRandom.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SceneCollector.h"
#include "gameplay/LargestShippedLevel.h"
#include "remote/FakeRemoteConfigProvider.h"
#include "screen/FeelInstaller.h"
#include "screen/ScreenTestSupport.h"
#include "screen/feedback/IFeedbackService.h"
#include "screen/field/BallParticles.h"
#include "screen/field/FieldMeshes.h"
#include "screen/field/GameCamera.h"
#include "screen/field/LevelChangeTransition.h"
#include "screen/field/LevelSpawner.h"
#include "screen/tiles/IWorldScreenProjection.h"

namespace BW::Screen {
namespace {

using Gameplay::GridVector;

// The scene-wide parts a level's objects are built with.
struct Stage {
  // Members go in reverse order, so the clock, declared first, outlives the scene attached to its
  // loop and the services that were given that loop.
  Testing::SteppedClock clock;
  std::shared_ptr<ServiceMenu::DebugOptions> options = std::make_shared<ServiceMenu::DebugOptions>();
  std::shared_ptr<engine::Container> feel = std::make_shared<engine::Container>();
  std::shared_ptr<IFeedbackService> feedback;
  std::shared_ptr<GameResourcesCatalogue> catalogue = GameResourcesCatalogue::BuildProcedural();
  DefaultBallSkins skins;
  engine::Scene scene;
  GameCamera* camera = nullptr;
  std::unique_ptr<CameraProjection> projection;
  std::unique_ptr<TileViewFactory> tiles;

  Stage() {
    feel->Bind<Core::IPlayerPreferences>().FromInstance(
        std::static_pointer_cast<Core::IPlayerPreferences>(Testing::MemoryPlayerPreferences()));
    feel->Bind<Core::ISystemInfo>().FromInstance(
        std::static_pointer_cast<Core::ISystemInfo>(std::make_shared<Testing::FakeSystemInfo>()));
    feel->Bind<engine::IRandom>().FromInstance(std::static_pointer_cast<engine::IRandom>(std::make_shared<engine::EngineRandom>(3)));
    InstallFeelServices(*feel, {engine::AudioSystem::Create(std::make_shared<engine::NullAudioBackend>()),
                                std::make_shared<sdk::haptics::HapticController>(), &clock.loop, BW_ASSETS_DIR});
    feel->Initialize();
    // Resolved only after the bindings, InstallFeelServices and Initialize() have run; the tile
    // factory and each Level's balls share this one feedback service.
    feedback = feel->Resolve<IFeedbackService>();
    options->SetBallShine(true);
    scene.Attach(clock.loop);
    scene.SetTemplates(std::make_shared<engine::TemplateRegistry>());
    RegisterBallParticles(*scene.Templates());
    auto remote = std::make_shared<Remote::FakeRemoteConfigService>();
    // Set before the camera rig is built, since the rig takes this service as an argument. Remote
    // values are strings, hence "true" and not a bool.
    remote->Provider->Values["camera_bump_enabled"] = "true";
    GameCameraConfig config;
    config.Bump.Multiplier = 0.6f;
    camera = &BuildGameCameraRig(scene, config, remote, 1080, 1920);
    projection = std::make_unique<CameraProjection>(*camera);
    // Feedback and projection go in as plain pointers. Both members are declared above the
    // factory, so they are destroyed after it.
    tiles = std::make_unique<TileViewFactory>(TileViewServices{feedback.get(), options, projection.get(), -0.99f});
  }
  // Called once per Level. The materials and the shine mesh are made anew on each call, while the
  // tile factory and the skins are lent by pointer, so a Level must not outlive its Stage.
  LevelSpawnerServices Services() {
    return {tiles.get(),
            {options, &skins, feedback, FieldMeshes::Ball(), std::make_shared<engine::Material>(),
             std::make_shared<engine::Mesh>("Shine"), std::make_shared<engine::Material>()}};
  }
};

// One play of the level on a shared Stage. The member order matters: the driver takes the model,
// the objects take both, and the bump takes the camera and the model. The destructor disposes the
// bump before the model it was built on, and only then do the members go.
struct Level {
  Level(Stage& stage, const Gameplay::Level& level)
      : model(level, {}, Gameplay::GameModelServices{std::make_shared<engine::EngineRandom>(5), &stage.clock.loop, stage.options}),
        driver(model, stage.clock.loop, stage.options),
        objects(stage.scene, model, driver, stage.catalogue->ComposeStyleVariant(WallMeshType::Default, 0.5f), stage.Services()),
        bump(*stage.camera, model) {
    // The camera belongs to the Stage and stays from one Level to the next, so each new Level
    // gives it its size again.
    stage.camera->SetLevelSize(level.Size());
    model.Start();
    model.ActivateDirectionHint();
  }
  ~Level() {
    bump.Dispose();
    model.Dispose();
  }
  Gameplay::GameModel model;
  Gameplay::SlideDriver driver;
  LevelObjects objects;
  GameCameraFeedback bump;
};

void BM_LevelObjectsFrameWhileSliding(benchmark::State& state) {
  const auto shipped = Gameplay::Testing::LargestShippedLevel();
  if (!shipped) {
    state.SkipWithError("no shipped levels under assets/levels");
    return;
  }
  state.SetLabel(shipped->Id + " " + std::to_string(shipped->Width()) + "x" + std::to_string(shipped->Height()));
  Stage stage;
  engine::NullRenderer renderer;
  engine::RenderFrame frame;
  // Runs in the Render phase of each stepped frame, so collecting the draw data counts in the
  // frame's time. The ticker is declared after the renderer and the frame it captures by
  // reference, so it is released before them.
  auto draw = stage.clock.loop.AddTicker(engine::FramePhase::Render, [&](const engine::FrameTime&) {
    engine::SceneCollector::Collect(stage.scene, frame, 1080, 1920);
    renderer.Render(frame);
  });
  auto level = std::make_unique<Level>(stage, *shipped);
  const GridVector round[4] = {GridVector::Right, GridVector::Up, GridVector::Left, GridVector::Down};
  std::size_t next = 0;
  long moves = 0;
  for (auto _ : state) {
    // A solved level takes no part in the measurement: it is swapped for a new one with the timer
    // stopped. The old Level is reset before the new one is made, so the two never share the
    // stage.
    if (level->model.ResultType() != Gameplay::GameResultType::Started) {
      state.PauseTiming();
      level.reset();
      stage.clock.Frames(1, 1.0 / 60);  // the old field goes at the end of a frame
      level = std::make_unique<Level>(stage, *shipped);
      state.ResumeTiming();
    }
    // A swipe is given only when no ball moves, and the index advances only then: swipes 0, 1, 2,
    // 3, 4 go right, up, left, down, right. The index carries on over a rebuilt level.
    if (!level->model.IsAnyBallMoving()) {
      level->model.MoveBall(round[next++ % 4]);
      ++moves;
    }
    // One iteration is one frame. The 1/60 s is the step handed to the clock, while the benchmark
    // measures how long the work of that step takes.
    stage.clock.Frames(1, 1.0 / 60);
  }
  state.counters["moves"] = static_cast<double>(moves);
  state.counters["meshes"] = static_cast<double>(renderer.LastMeshCount());
}
BENCHMARK(BM_LevelObjectsFrameWhileSliding)->Unit(benchmark::kMillisecond);

void BM_LevelObjectsBuild(benchmark::State& state) {
  const auto shipped = Gameplay::Testing::LargestShippedLevel();
  if (!shipped) {
    state.SkipWithError("no shipped levels under assets/levels");
    return;
  }
  state.SetLabel(shipped->Id);
  Stage stage;
  for (auto _ : state) {
    // The timed part is the whole Level constructor: model, driver, views and bump, and also the
    // camera's size, the model's start and the hint.
    auto level = std::make_unique<Level>(stage, *shipped);
    state.PauseTiming();
    // Teardown is untimed, and the frame after it lets the old field go, so the next build does
    // not start beside leftovers of the last one.
    level.reset();
    stage.clock.Frames(1, 1.0 / 60);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LevelObjectsBuild)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace BW::Screen
