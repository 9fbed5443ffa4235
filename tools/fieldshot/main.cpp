// fieldshot LEVEL.json OUT.png [MOVES] [--geometry default|flat|rounded] [--landscape] [--perspective]
//           [--check] [--key X,Y] [--arrow X,Y]
// Plays MOVES (U, R, D, L) with the game model, shows the painted field as the game camera frames
// it, and writes one frame as a PNG. With --check it also looks where the camera puts a painted
// cell, a bare floor cell, a wall and the ball, and says whether each shows its own colour.
// Exit codes: 1 bad arguments, 2 the level cannot be loaded, 3 no window could be opened,
// 4 a checked pixel is wrong.

#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "backends/sdl_gl/SdlPlatform.h"
#include "engine/app/AppRunner.h"
#include "engine/render/LightSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneCamera.h"
#include "engine/scene/Math.h"
#include "engine/tween/TweenManager.h"
#include "gameplay/GameModel.h"
#include "gameplay/Level.h"
#include "gameplay/SlideDriver.h"
#include "screen/field/FieldMeshes.h"
#include "screen/field/GameCamera.h"
#include "screen/field/GameField.h"
#include "screen/field/GameResourcesCatalogue.h"
#include "servicemenu/DebugOptions.h"

namespace {

using namespace BW;

// Each call makes a new material, so objects never share a colour by accident.
std::shared_ptr<engine::Material> Lit(glm::vec4 color) {
  auto m = std::make_shared<engine::Material>();
  m->color = color;
  return m;
}

// Adds one coloured mesh under `parent`. `at` and `yaw` are local to that parent, so under the
// field's root a cell's x and y serve directly as x and z. The mesh's name is read before the
// pointer is moved into the renderer.
void Place(engine::Scene& scene, engine::Node& parent, std::shared_ptr<engine::Mesh> mesh, glm::vec4 color, glm::vec3 at,
           float yaw = 0) {
  engine::Node& node = scene.CreateNode(mesh->Name(), &parent);
  node.SetLocalPosition(at);
  node.SetLocalEulerAngles({0, yaw, 0});
  node.AddComponent<engine::MeshRenderer>(std::move(mesh), Lit(color));
}

struct Rgb {
  int r, g, b;
};

// The colour the camera shows at a cell's centre, `height` above the field's root.
Rgb PixelAt(const engine::RgbaImage& shot, const engine::Camera& camera, const Screen::GameField& field,
            Gameplay::GridVector cell, float height) {
  const glm::vec3 world = field.RootTransform().TransformPoint({cell.x, height, cell.y});
  const glm::vec3 screen = camera.WorldToScreenPoint(world);
  // Screen y counts up from the bottom while image rows count down from the top: in a shot 960
  // high, y 0 reads row 959.
  const auto p = shot.At(static_cast<int>(screen.x), shot.height - 1 - static_cast<int>(screen.y));
  return {p[0], p[1], p[2]};
}

// Picks one sample cell for each kind of surface, reads the pixel the camera shows there and
// prints a line for it. The result is used as the exit code: 0 when all sampled colours fit, 4
// otherwise.
int CheckPixels(const engine::RgbaImage& shot, const engine::Camera& camera, const Screen::GameField& field,
                const Gameplay::GameModel& model) {
  const Gameplay::Level& level = model.Level();
  // A ball or tile would hide the floor colour beneath it, so cells that hold one cannot serve as
  // samples.
  auto occupied = [&](Gameplay::GridVector c) {
    for (const auto& ball : model.Balls())
      if (ball->Cell() == c) return true;
    for (const auto* list : {&level.StickyTiles, &level.CornerTiles, &level.ButtonTiles, &level.X3Tiles})
      for (auto p : *list)
        if (p == c) return true;
    for (const auto& portal : level.PortalTiles)
      if (portal.Position == c) return true;
    return false;
  };
  // `cell` stays empty until the scan below finds a match. `height` is the level of the surface to
  // look at, relative to the field's root, and `ok` judges the colour by margins rather than exact
  // values, as lighting shifts it.
  struct Probe {
    const char* what;
    std::optional<Gameplay::GridVector> cell;
    float height;
    bool (*ok)(Rgb);
  };
  // The scan picks the first three entries by index, so their order matters. The ball's cell is
  // known beforehand, which needs at least one ball in the model. As an example, rgb(230, 90, 120)
  // passes as painted: 230 is above 90 + 60 and above 180.
  Probe probes[] = {
      {"painted cell", std::nullopt, -0.95f, [](Rgb c) { return c.r > c.g + 60 && c.r > 180; }},
      {"bare floor cell", std::nullopt, -1.0f, [](Rgb c) { return c.r > 190 && c.g > 190 && c.b > 190; }},
      {"wall top", std::nullopt, 0.0f, [](Rgb c) { return c.b > c.r + 40 && c.r < 190; }},
      {"ball", model.Balls().front()->Cell(), -0.2f, [](Rgb c) { return c.r > c.g + 80 && c.r > c.b + 40; }},
  };
  const auto& cells = model.State().Cells();
  // The outer ring is left out, so a wall sample comes from inside the field.
  for (int y = 1; y + 1 < cells.Height(); ++y)
    for (int x = 1; x + 1 < cells.Width(); ++x) {
      const Gameplay::GridVector c{x, y};
      const auto kind = cells.At(c);
      // Whatever is neither filled nor empty counts as wall here.
      Probe& probe = kind == Gameplay::FieldCell::Filled ? probes[0] : kind == Gameplay::FieldCell::Empty ? probes[1] : probes[2];
      // The first fitting cell in row order is kept; later ones do not replace it.
      if (!probe.cell && !occupied(c)) probe.cell = c;
    }
  int wrong = 0;
  for (const Probe& probe : probes) {
    // A surface the level does not have is skipped and does not count as wrong, for example bare
    // floor once everything is painted.
    if (!probe.cell) continue;
    const Rgb c = PixelAt(shot, camera, field, *probe.cell, probe.height);
    const bool ok = probe.ok(c);
    wrong += ok ? 0 : 1;
    std::cout << (ok ? "ok   " : "WRONG ") << probe.what << " at " << Gameplay::ToString(*probe.cell) << ": rgb(" << c.r
              << ", " << c.g << ", " << c.b << ")\n";
  }
  return wrong == 0 ? 0 : 4;
}

}  // namespace

int main(int argc, char** argv) {
  std::string levelPath, outPath, moves;
  Screen::WallMeshType geometry = Screen::WallMeshType::Default;
  bool landscape = false, perspective = false, check = false;
  std::optional<Gameplay::GridVector> keyCell, arrowCell;
  // Both numbers must be read: "3,4" gives cell (3, 4), while "3" converts only one and gives
  // nothing.
  auto cellArg = [](const std::string& text) -> std::optional<Gameplay::GridVector> {
    int x = 0, y = 0;
    if (std::sscanf(text.c_str(), "%d,%d", &x, &y) != 2) return std::nullopt;
    return Gameplay::GridVector{x, y};
  };
  // Arguments that match no option fill the level path, the output path and the moves, in that
  // order; one more is an error. Options may stand anywhere between them.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--landscape") landscape = true;
    else if (arg == "--check") check = true;
    else if ((arg == "--key" || arg == "--arrow") && i + 1 < argc) {
      auto cell = cellArg(argv[++i]);
      if (!cell) {
        std::cerr << "fieldshot: " << arg << " takes a cell as X,Y\n";
        return 1;
      }
      (arg == "--key" ? keyCell : arrowCell) = cell;
    }
    else if (arg == "--perspective") perspective = true;
    else if (arg == "--geometry" && i + 1 < argc) {
      const std::string g = argv[++i];
      if (g == "flat") geometry = Screen::WallMeshType::Flat;
      else if (g == "rounded") geometry = Screen::WallMeshType::ExtraRounded;
      else if (g != "default") {
        std::cerr << "fieldshot: geometry is default, flat or rounded, not '" << g << "'\n";
        return 1;
      }
    } else if (levelPath.empty()) levelPath = arg;
    else if (outPath.empty()) outPath = arg;
    else if (moves.empty()) moves = arg;
    else {
      std::cerr << "fieldshot: unexpected argument '" << arg << "'\n";
      return 1;
    }
  }
  if (levelPath.empty() || outPath.empty()) {
    std::cerr << "usage: fieldshot LEVEL.json OUT.png [MOVES] [--geometry default|flat|rounded] [--landscape] [--perspective] [--check] [--key X,Y] [--arrow X,Y]\n";
    return 1;
  }
  // A file that cannot be opened leaves the text empty; there is no separate test, so parsed.Ok()
  // is the only gate before the level is used.
  std::ifstream in(levelPath);
  std::stringstream text;
  text << in.rdbuf();
  auto parsed = Gameplay::ParseLevel(text.str(), levelPath);
  if (!parsed.Ok()) {
    std::cerr << parsed.error << "\n";
    return 2;
  }
  const Gameplay::Level level = *parsed.level;

  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  // Portrait is the default, 540 by 960; --landscape swaps the two.
  const int w = landscape ? 960 : 540, h = landscape ? 540 : 960;
  engine::FrameLoop loop;
  engine::AppLifecycle lifecycle;
  engine::Screen screen;
  auto debug = std::make_shared<engine::DebugOptions>();
  auto platform = engine::SdlPlatform::Create({"fieldshot", w, h, true}, lifecycle, screen, debug);
  if (!platform) return 3;
  engine::TweenManager tweens(loop);
  engine::Scene scene;
  scene.Attach(loop);

  auto options = std::make_shared<ServiceMenu::DebugOptions>();
  Gameplay::GameModel model(level, {}, Gameplay::GameModelServices{nullptr, &loop, options});
  Gameplay::SlideDriver driver(model, loop, options);
  model.Start();
  // All moves are played before the field is built, so the frame shows only where they end. A
  // character that DirectionFromLetter does not turn into a direction is skipped without a
  // message.
  for (char c : moves)
    if (auto d = Gameplay::DirectionFromLetter(c)) driver.PlaySwipe(*d);

  auto catalogue = Screen::GameResourcesCatalogue::BuildProcedural();
  Screen::GameField& field = Screen::GameField::Create(scene);
  field.Init(level, Screen::GameField::LevelOffset(level.Size()), catalogue->ComposeStyleVariant(geometry, 0.5f));
  // The paint is copied from the model's final cells rather than laid down swipe by swipe, so this
  // has to come after the moves.
  const auto& cells = model.State().Cells();
  for (int y = 0; y < cells.Height(); ++y)
    for (int x = 0; x < cells.Width(); ++x)
      if (cells.At(x, y) == Gameplay::FieldCell::Filled) field.FillTool().Fill({x, y});

  engine::Node& root = field.RootTransform();
  const float tileY = -0.945f;  // over the paint sheet
  for (auto p : level.StickyTiles) Place(scene, root, Screen::FieldMeshes::StickyTile(), {0.55f, 0.85f, 0.35f, 1}, {p.x, tileY, p.y});
  for (const auto& corner : model.CornerTiles()) {
    // Indexed by the corner's type, so the order must follow that enumeration: TopRight is entry 1
    // and turns the mesh by 180 degrees.
    const float yaw[] = {90, 180, 0, 270};  // TopLeft, TopRight, BottomLeft, BottomRight
    const auto p = corner->Position();
    Place(scene, root, Screen::FieldMeshes::CornerTile(), {0.98f, 0.78f, 0.3f, 1}, {p.x, tileY, p.y},
          yaw[static_cast<int>(corner->Type())]);
  }
  for (auto p : level.ButtonTiles) Place(scene, root, Screen::FieldMeshes::ButtonTile(), {0.95f, 0.35f, 0.3f, 1}, {p.x, tileY, p.y});
  // Chosen by portal id modulo 4, so both ends of a pair get the same colour, and id 5 shares
  // colour 1 with id 1. The cast to unsigned keeps the index in range even for a negative id.
  const glm::vec4 portalColors[] = {{0.2f, 0.75f, 1, 1}, {0.7f, 0.4f, 1, 1}, {0.2f, 0.85f, 0.5f, 1}, {1, 0.6f, 0.2f, 1}};
  for (const auto& portal : level.PortalTiles)
    Place(scene, root, Screen::FieldMeshes::PortalTile(), portalColors[static_cast<unsigned>(portal.Id) % 4],
          {portal.Position.x, tileY, portal.Position.y});
  for (auto p : level.X3Tiles) Place(scene, root, Screen::FieldMeshes::X3Tile(), {1, 0.85f, 0.3f, 1}, {p.x, tileY, p.y});
  if (keyCell) Place(scene, root, Screen::FieldMeshes::Key(), {1, 0.8f, 0.2f, 1}, {keyCell->x, -0.7f, keyCell->y}, -30);
  if (arrowCell) {
    auto arrow = Screen::FieldMeshes::HintArrow();
    Place(scene, root, arrow, {1, 0.75f, 0.2f, 1}, {arrowCell->x, -0.93f, arrowCell->y}, 90);
    root.Children().back()->SetLocalScale({1, 1, 2.5f});
  }
  if (keyCell) Place(scene, root, Screen::FieldMeshes::Key(), {1, 0.8f, 0.2f, 1}, {keyCell->x, -0.7f, keyCell->y}, -30);
  if (arrowCell) {
    auto arrow = Screen::FieldMeshes::HintArrow();
    Place(scene, root, arrow, {1, 0.75f, 0.2f, 1}, {arrowCell->x, -0.93f, arrowCell->y}, 90);
    root.Children().back()->SetLocalScale({1, 1, 2.5f});
  }
  // These are the cells the balls reached after the moves, not the level's start.
  for (const auto& ball : model.Balls())
    Place(scene, root, Screen::FieldMeshes::Ball(), {0.93f, 0.22f, 0.42f, 1}, {ball->Cell().x, -0.58f, ball->Cell().y});

  Screen::GameCameraConfig config;
  Screen::GameCamera& camera = Screen::BuildGameCameraRig(scene, config, nullptr, w, h);
  camera.GetNode().GetComponent<engine::SceneCamera>()->GetCamera().SetClearColor({0.36f, 0.40f, 0.70f, 1});
  camera.SetPerspectiveCamera(perspective);
  camera.SetUiMargins(0.12f, 0.16f);
  camera.SetLevelSize(level.Size());

  engine::Node& sun = scene.CreateNode("Directional Light");
  sun.SetLocalEulerAngles({55, 35, 0});
  auto& light = sun.AddComponent<engine::LightSource>().Light();
  light.color = {1, 0.97f, 0.92f, 1};
  // Ambient light gives faces turned away from the sun some colour instead of black.
  light.ambient = {0.45f, 0.45f, 0.52f, 1};

  // Nothing else here runs the loop, so it is stepped by hand for three frames of a sixtieth of a
  // second. The scene is attached to it and gets these steps before its frame is composed.
  for (int i = 0; i < 3; ++i) loop.Step(1.0 / 60);
  engine::RenderFrame frame;
  engine::AppRunner::SceneAndUi(scene)(frame, w, h);
  // The request comes before the render it is meant to capture, and the image is fetched after it.
  platform->Renderer().RequestScreenshot();
  platform->Renderer().Render(frame);
  const auto shot = platform->Renderer().Screenshot();
  // A missing shot or a PNG that cannot be written shares exit code 3 with a window that cannot be
  // opened.
  if (!shot || !engine::WritePng(*shot, outPath)) return 3;
  std::cout << "wrote " << outPath << "\n";
  // The image is already on disk by now, so a failed check still leaves the picture to look at.
  return check ? CheckPixels(*shot, camera.Camera(), field, model) : 0;
}
