// Opens a real window (run under xvfb-run with Mesa's llvmpipe) and checks the pixels GL drew
// against where the engine's own camera math says things are.
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <filesystem>

#include <gtest/gtest.h>

#include <cmath>

#include "backends/sdl_gl/GlyphAtlas.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/TextLayout.h"
#include "backends/sdl_gl/SdlMixerBackend.h"
#include "backends/sdl_gl/SdlPlatform.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/LightSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SceneCamera.h"
#include "engine/render/SceneCollector.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Math.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

struct Pixel {
  int r, g, b;
};

Pixel At(const RgbaImage& image, glm::vec2 screen) {
  // Screen pixels have y up; image rows run top-down.
  const auto p = image.At(static_cast<int>(screen.x), image.height - 1 - static_cast<int>(screen.y));
  return {p[0], p[1], p[2]};
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);  // test machines have no sound card
    debugOptions->AddBool("Ball", "BallShine", true);
    auto log = std::make_shared<CapturingLogSink>();
    {
      ScopedLogSink scoped(log);
      platform = SdlPlatform::Create({"window test", 400, 600, false}, lifecycle, screen, debugOptions);
    }
    if (!platform) {
      std::string why = "no display or no GL 3.3";
      for (const auto& entry : log->Entries())
        if (entry.level == LogLevel::Error) why = entry.message;
      GTEST_SKIP() << "window tests need a display (run under xvfb-run): " << why;
    }
    scene.Attach(loop);
  }

  // A UI canvas over the whole drawable.
  Node& WindowCanvas() {
    auto& renderer = platform->Renderer();
    Canvas::SetScreenSize({static_cast<float>(renderer.DrawableWidth()), static_cast<float>(renderer.DrawableHeight())});
    Node& node = scene.CreateNode("Canvas");
    node.AddComponent<Canvas>();
    return node;
  }

  FrameLoop loop;
  AppLifecycle lifecycle;
  Screen screen;
  Scene scene;
  std::shared_ptr<DebugOptions> debugOptions = std::make_shared<DebugOptions>();
  std::unique_ptr<SdlPlatform> platform;
};

int LitPixels(const RgbaImage& image) {
  int lit = 0;
  for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4) lit += image.pixels[i] + image.pixels[i + 1] + image.pixels[i + 2] > 30 ? 1 : 0;
  return lit;
}

TEST_F(WindowTest, SdlEventsBecomeOnePointerInBottomLeftPixels) {
  Input input;
  int windowW = 0, windowH = 0, drawableW = 0, drawableH = 0;
  SDL_GetWindowSize(platform->Window(), &windowW, &windowH);
  SDL_GL_GetDrawableSize(platform->Window(), &drawableW, &drawableH);
  const float scale = static_cast<float>(drawableW) / static_cast<float>(windowW);
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

  SDL_Event echo{};  // SDL's mouse copy of a finger: must not count
  echo.type = SDL_MOUSEBUTTONDOWN;
  echo.button.button = SDL_BUTTON_LEFT;
  echo.button.which = SDL_TOUCH_MOUSEID;
  echo.button.x = 100;
  echo.button.y = 100;
  SDL_PushEvent(&echo);
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.touchId = 1;
  finger.tfinger.fingerId = 3;
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.25f;  // a quarter down from the top
  SDL_PushEvent(&finger);
  input.BeginFrame();
  platform->InputSource().Pump(input);
  ASSERT_TRUE(input.FirstTouch());
  EXPECT_EQ(input.FirstTouch()->fingerId, 3);
  EXPECT_FLOAT_EQ(input.FirstTouch()->position.x, 0.25f * static_cast<float>(drawableW));
  EXPECT_FLOAT_EQ(input.FirstTouch()->position.y, 0.75f * static_cast<float>(drawableH));
  EXPECT_FALSE(input.GetMouseButtonDown(0));

  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.which = 0;
  click.button.x = 10;
  click.button.y = 20;
  SDL_PushEvent(&click);
  input.BeginFrame();
  platform->InputSource().Pump(input);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_FLOAT_EQ(input.MousePosition().x, 10 * scale);
  EXPECT_FLOAT_EQ(input.MousePosition().y, static_cast<float>(drawableH) - 20 * scale);
}

TEST_F(WindowTest, TheMixerPlaysOnGrowingVoicesAndStops) {
  auto mixer = std::dynamic_pointer_cast<SdlMixerBackend>(platform->AudioBackend());
  ASSERT_TRUE(mixer) << "SDL's dummy audio driver should open the mixer";
  auto audio = AudioSystem::Create(mixer);
  std::vector<std::shared_ptr<AudioSource>> sources;
  for (int i = 0; i < 24; ++i) sources.push_back(audio->CreateSource());  // past the 16 channels opened
  auto clip = ClipSynth::Tone("long", {Waveform::Sine, 440, 440, 5, 0, 0, 0.2f, 0});
  auto& last = sources.back();
  last->SetClip(clip);
  last->SetLoop(true);
  last->Play();
  EXPECT_TRUE(last->IsPlaying());
  EXPECT_GE(last->Time(), 0);
  EXPECT_LT(last->Time(), clip->Length());
  last->Stop();
  EXPECT_FALSE(last->IsPlaying());
  sources.front()->PlayOneShot(clip);
  EXPECT_TRUE(sources.front()->IsPlaying());
  // A second one-shot sounds beside the first on a mixer channel of its own.
  const int first = sources.front()->Voice();
  EXPECT_TRUE(sources.front()->PlayOneShot(clip));
  EXPECT_EQ(sources.front()->PlayingOneShots(), 2);
  EXPECT_TRUE(mixer->IsPlaying(first));
  EXPECT_TRUE(mixer->IsPlaying(audio->VoiceCount() - 1));
  sources.front().reset();  // a released source stops its voices
  EXPECT_FALSE(mixer->IsPlaying(0));
  EXPECT_FALSE(mixer->IsPlaying(audio->VoiceCount() - 1));
  // Sources may outlive the window (the scenes go last): the closed mixer stays silent and safe.
  platform.reset();
  last->Play();
  EXPECT_FALSE(last->IsPlaying());
  EXPECT_EQ(last->Time(), 0);
  sources.push_back(audio->CreateSource());
}

TEST_F(WindowTest, TheFirstFrameComesBeforeTheWarmUpWhichThenTakesOneProgramAFrame) {
  auto& renderer = platform->Renderer();
  ASSERT_TRUE(renderer.Ready());
  RenderFrame empty;
  empty.clearColor = {0, 0.5f, 0, 1};
  // The plain UI program, the two mesh programs together, and each custom UI program.
  const std::size_t steps = 2 + renderer.UiShaderNames().size();
  ASSERT_EQ(renderer.PendingWarmUps(), steps);
  EXPECT_EQ(renderer.Samples(), 1) << "the first frames go straight into the window";
  renderer.RequestScreenshot();
  renderer.Render(empty);
  EXPECT_EQ(renderer.PendingWarmUps(), steps) << "nothing is warmed before the first picture";
  EXPECT_GT(At(*renderer.Screenshot(), {5, 5}).g, 100);
  renderer.SetMaxSamples(4);
  for (std::size_t left = steps; left > 0; --left) {
    EXPECT_EQ(renderer.Samples(), 1);
    renderer.Render(empty);
    EXPECT_EQ(renderer.PendingWarmUps(), left - 1);
  }
  // Then frames are multisampled where the driver can, the cap still holds, and the warm-up left
  // the picture alone.
  const int samples = renderer.Samples();
  renderer.SetMaxSamples(1);
  EXPECT_EQ(renderer.Samples(), 1);
  renderer.SetMaxSamples(4);
  EXPECT_EQ(renderer.Samples(), samples);
  renderer.RequestScreenshot();
  renderer.Render(empty);
  EXPECT_GT(At(*renderer.Screenshot(), {5, 5}).g, 100);
  EXPECT_EQ(renderer.PendingWarmUps(), 0u);
}

TEST_F(WindowTest, TheDebugPanelDrawsOnlyWhileShown) {
  auto& renderer = platform->Renderer();
  RenderFrame empty;
  empty.clearColor = {0, 0, 0, 1};
  renderer.RequestScreenshot();
  renderer.Render(empty);
  EXPECT_EQ(LitPixels(*renderer.Screenshot()), 0);
  debugOptions->Show();
  for (int i = 0; i < 2; ++i) {  // ImGui sizes a new window on its first frame
    renderer.RequestScreenshot();
    renderer.Render(empty);
  }
  EXPECT_GT(LitPixels(*renderer.Screenshot()), 2000);
  debugOptions->Hide();
  renderer.RequestScreenshot();
  renderer.Render(empty);
  EXPECT_EQ(LitPixels(*renderer.Screenshot()), 0);
}

TEST_F(WindowTest, DrawsALitMeshATrailParticlesAndATextPanelWhereTheCameraSays) {
  Node& cameraNode = scene.CreateNode("Camera");
  auto& camera = cameraNode.AddComponent<SceneCamera>();
  camera.GetCamera().SetOrthographic(false);
  camera.GetCamera().SetFieldOfView(60);
  camera.GetCamera().SetClearColor({0, 0, 0, 1});
  cameraNode.SetPosition({0, 6, -6});
  cameraNode.SetRotation(EulerDegrees(45, 0, 0));

  Node& lightNode = scene.CreateNode("Light");
  auto& light = lightNode.AddComponent<LightSource>();
  light.Light().ambient = {0.2f, 0.2f, 0.2f, 1};
  lightNode.SetRotation(EulerDegrees(90, 0, 0));  // straight down: tops bright, sides in ambient

  auto red = std::make_shared<Material>();
  red->color = {1, 0.1f, 0.1f, 1};
  Node& box = scene.CreateNode("Box");
  box.AddComponent<MeshRenderer>(MeshBuilder::Box({2, 2, 2}), red);
  box.SetPosition({-1.5f, 1, 0});

  Node& trailNode = scene.CreateNode("Trail");
  auto& trail = trailNode.AddComponent<TrailRenderer>();
  trail.GetTrail().SetTime(10);
  trail.GetTrail().SetWidths(0.6f, 0.6f);
  trail.GetTrail().SetColors({0, 1, 0, 1}, {0, 1, 0, 1});
  trail.GetTrail().SetMinVertexDistance(0.05f);
  trailNode.SetPosition({1, 0.05f, -2});

  ParticleSettings sparks;
  sparks.startSpeed = {0, 0};
  sparks.startSize = {0.8f, 0.8f};
  sparks.startLifetime = {10, 10};
  sparks.startColor = {0.2f, 0.4f, 1, 1};
  sparks.fadeOut = false;
  sparks.bursts = {{0, 1, 1, 0}};
  Node& sparkNode = scene.CreateNode("Sparks");
  sparkNode.AddComponent<ParticleEmitter>(sparks);
  sparkNode.SetPosition({2, 1, 2});

  for (int i = 0; i < 20; ++i) {
    trailNode.SetPosition({1, 0.05f, -2 + 0.15f * static_cast<float>(i)});
    loop.Step(1.0 / 60);
  }

  auto& renderer = platform->Renderer();
  const int w = renderer.DrawableWidth(), h = renderer.DrawableHeight();
  // The panel is a real canvas: a sliced frame with an outlined text child, drawn through the UI
  // collector.
  Canvas::SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
  Node& canvasNode = scene.CreateNode("Canvas");
  canvasNode.AddComponent<Canvas>();
  Node& panelNode = scene.CreateNode("Panel", &canvasNode);
  auto& panelRect = panelNode.AddComponent<RectTransform>();
  panelRect.SetAnchors({0.05f, 0.80f}, {0.95f, 0.95f});
  panelRect.SetSizeDelta({0, 0});
  auto& panelImage = panelNode.AddComponent<Image>();
  panelImage.type = Image::Type::Sliced;
  panelImage.sprite = "frame";
  panelImage.sliceBorder = {16, 16, 16, 16};
  auto sprites = std::make_shared<SpriteLibrary>();
  sprites->Register("frame", Image::FrameTexture(48, 16, {1, 1, 1, 1}, {0.3f, 0.45f, 0.8f, 1}, "frame"));
  Node& labelNode = scene.CreateNode("Label", &panelNode);
  auto& labelRect = labelNode.AddComponent<RectTransform>();
  labelRect.SetAnchors({0, 0}, {1, 1});
  labelRect.SetSizeDelta({0, 0});
  auto& label = labelNode.AddComponent<Text>();
  label.SetText("Level 12");
  label.fontSize = 0.08f * static_cast<float>(h);
  label.color = {1, 1, 1, 1};
  label.outlineColor = {0, 0, 0, 1};
  label.outlineWidth = 3;
  // A quarter pie, clockwise from the top: only its top-right quadrant shows.
  Node& pieNode = scene.CreateNode("Pie", &canvasNode);
  auto& pieRect = pieNode.AddComponent<RectTransform>();
  pieRect.SetAnchors({0.5f, 0.1f}, {0.5f, 0.1f});
  pieRect.SetSizeDelta({100, 100});
  auto& pie = pieNode.AddComponent<Image>();
  pie.shape = Image::Shape::Circle;
  pie.type = Image::Type::Filled;
  pie.fillMethod = Image::FillMethod::Radial360;
  pie.fillAmount = 0.25f;
  pie.color = {1, 1, 0, 1};
  loop.Step(1.0 / 60);  // the canvas lays out in LateUpdate
  RenderFrame frame;
  AppRunner::SceneAndUi(scene, sprites)(frame, w, h);
  ASSERT_EQ(frame.meshes.size(), 1u);
  ASSERT_EQ(frame.trails.size(), 1u);
  ASSERT_EQ(frame.particles.size(), 1u);
  ASSERT_EQ(frame.ui.size(), 11u) << "nine pieces of the frame, the text, the pie";
  const glm::vec2 panelMin(0.05f * static_cast<float>(w), 0.80f * static_cast<float>(h));
  const glm::vec2 panelMax(0.95f * static_cast<float>(w), 0.95f * static_cast<float>(h));

  renderer.RequestScreenshot();
  renderer.Render(frame);
  const auto shot = renderer.Screenshot();
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width, w);
  WritePng(*shot, std::filesystem::path(BW_BINARY_DIR) / "window_test.png");
  const Camera& view = *frame.camera;

  // The box: its top (facing the light) is bright red, its front (in ambient only) a darker red.
  const Pixel top = At(*shot, view.WorldToScreenPoint({-1.5f, 2, 0}));
  const Pixel front = At(*shot, view.WorldToScreenPoint({-1.5f, 1, -1}));
  EXPECT_GT(top.r, 200);
  EXPECT_LT(top.g, 60);
  EXPECT_GT(front.r, 20);
  EXPECT_LT(front.r, top.r - 80) << "the lit face should be much brighter than the shaded one";

  // The trail lies where the engine camera projects its middle.
  const Pixel ribbon = At(*shot, view.WorldToScreenPoint({1, 0.05f, -0.5f}));
  EXPECT_GT(ribbon.g, 150);
  EXPECT_LT(ribbon.r, 60);

  // The particle is a soft blue dot centred on its position.
  const Pixel spark = At(*shot, view.WorldToScreenPoint({2, 1, 2}));
  EXPECT_GT(spark.b, 150);
  EXPECT_GT(spark.b, spark.r + 60);

  // The frame's white edge keeps its width along the stretched panel, round a blue centre; across
  // the middle runs white text ringed by its black outline.
  const Pixel edge = At(*shot, {panelMin.x + 40, panelMin.y + 8});
  EXPECT_GT(edge.r + edge.g + edge.b, 740);
  const Pixel inside = At(*shot, {panelMin.x + 24, panelMin.y + 24});
  EXPECT_GT(inside.b, inside.r + 80) << "the centre piece";
  int dark = 0, white = 0;
  for (int x = static_cast<int>(panelMin.x) + 16; x < static_cast<int>(panelMax.x) - 16; ++x) {
    const Pixel p = At(*shot, {static_cast<float>(x), (panelMin.y + panelMax.y) / 2});
    dark += p.r + p.g + p.b < 150 ? 1 : 0;
    white += p.r + p.g + p.b > 700 ? 1 : 0;
  }
  EXPECT_GT(dark, 10) << "no outline was drawn across the panel";
  EXPECT_GT(white, 5) << "no text fill was drawn across the panel";
  // The pie: filled up and to the right of its centre, empty down and to the left.
  const glm::vec2 pieCentre(0.5f * static_cast<float>(w), 0.1f * static_cast<float>(h));
  const Pixel filled = At(*shot, pieCentre + glm::vec2(20, 20));
  const Pixel unfilled = At(*shot, pieCentre + glm::vec2(-20, -20));
  EXPECT_GT(filled.r + filled.g, 400);
  EXPECT_LT(unfilled.r + unfilled.g, 60);
  // Outside the panel's rounded corner the background shows.
  const Pixel corner = At(*shot, {panelMin.x + 1, panelMax.y - 1});
  EXPECT_LT(corner.r + corner.g + corner.b, 100);
}

// A UI picture that shows the renderer's second pass: a list drawn in batches, a turned mask, a
// reveal material and multisampled edges. The window and the recording renderer must agree on the
// draw calls, since budgets are checked headless on the recording one.
TEST_F(WindowTest, UiDrawsInBatchesClipsTurnedMasksRunsUiShadersAndSmoothsEdges) {
  auto& renderer = platform->Renderer();
  renderer.WarmUpAll();  // frames of play: multisampled
  const int w = renderer.DrawableWidth(), h = renderer.DrawableHeight();
  Node& canvasNode = WindowCanvas();
  const auto panel = [&](Node& parent, const char* name, glm::vec2 centre, glm::vec2 size) -> Node& {
    Node& node = scene.CreateNode(name, &parent);
    auto& rect = node.AddComponent<RectTransform>();
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(centre);
    return node;
  };
  // Six rows along the top: panel, icon, label; three batches however many rows.
  for (int i = 0; i < 6; ++i) {
    const float x = -150.0f + 60.0f * static_cast<float>(i);
    Node& row = panel(canvasNode, "Row", {x, 240}, {50, 80});
    row.AddComponent<Image>().color = {0.3f, 0.3f, 0.3f, 1};
    panel(row, "Icon", {0, 15}, {30, 30}).AddComponent<Image>().sprite = "checker";
    auto& label = panel(row, "Label", {0, -25}, {50, 24}).AddComponent<Text>();
    label.SetText(std::to_string(i));
    label.fontSize = 18;
  }
  // A white square turned by 30 degrees, for its edges.
  Node& tilted = panel(canvasNode, "Tilted", {0, -180}, {100, 100});
  tilted.SetLocalRotation(EulerDegrees(0, 0, 30));
  tilted.AddComponent<Image>();
  // A 120 px mask turned by 45 degrees over a larger red picture: only the diamond shows.
  Node& mask = panel(canvasNode, "Mask", {-100, 0}, {120, 120});
  mask.SetLocalRotation(EulerDegrees(0, 0, 45));
  mask.AddComponent<RectMask>();
  Node& picture = panel(mask, "Picture", {0, 0}, {300, 300});
  picture.SetLocalRotation(EulerDegrees(0, 0, -45));
  picture.AddComponent<Image>().color = {1, 0, 0, 1};
  // A reveal material halfway: the left half of a green bar.
  auto reveal = std::make_shared<Material>();
  reveal->shaderName = "UI/Reveal";
  reveal->SetFloat("_Progress", 0.5f);
  Image& bar = panel(canvasNode, "Bar", {110, 0}, {160, 40}).AddComponent<Image>();
  bar.color = {0, 1, 0, 1};
  bar.material = reveal;
  // The other programs: a white shine band across the middle of a blue bar, edges that fade over
  // 20 px, and a name no program has, which draws plain.
  const auto materialBar = [&](const char* shader, glm::vec2 at, glm::vec4 color) -> Material& {
    auto m = std::make_shared<Material>();
    m->shaderName = shader;
    Image& image = panel(canvasNode, shader, at, {160, 40}).AddComponent<Image>();
    image.color = color;
    image.material = m;
    return *m;
  };
  Material& shine = materialBar("UI/AngleShine", {110, -60}, {0, 0, 1, 1});
  shine.SetFloat("_Position", 0.5f);
  shine.SetFloat("_Width", 0.2f);
  shine.SetColor("_ShineColor", {1, 1, 1, 1});
  materialBar("UI/SoftMask", {110, 60}, {1, 1, 1, 1}).SetFloat("_Softness", 20);
  materialBar("UI/NoSuchShader", {110, 120}, {1, 0, 0, 1});
  loop.Step(1.0 / 60);

  RenderFrame frame;
  const auto sprites = SpriteLibrary::WithDefaults();
  AppRunner::SceneAndUi(scene, sprites)(frame, w, h);
  RecordingRenderer recording(w, h);
  recording.Render(frame);
  auto log = std::make_shared<CapturingLogSink>();
  {
    ScopedLogSink scoped(log);
    renderer.Render(frame);
    renderer.RequestScreenshot();
    renderer.Render(frame);
  }
  EXPECT_EQ(log->Entries().size(), 1u);
  EXPECT_TRUE(log->Contains("UI/NoSuchShader", LogLevel::Warning));
  EXPECT_EQ(renderer.LastDrawCalls(), static_cast<int>(recording.LastDrawCalls()));
  // Rows: 3 batches, the square joining the rows' panels; the mask: begin, picture, end; one for
  // each bar's material.
  EXPECT_EQ(recording.LastDrawCalls(), 10u);
  EXPECT_LT(recording.LastDrawCalls(), frame.ui.size() / 2);
  const auto shot = renderer.Screenshot();
  ASSERT_TRUE(shot);
  WritePng(*shot, std::filesystem::path(BW_BINARY_DIR) / "window_test_ui.png");
  const glm::vec2 centre(static_cast<float>(w) / 2, static_cast<float>(h) / 2);

  const glm::vec2 maskCentre = centre + glm::vec2(-100, 0);
  EXPECT_GT(At(*shot, maskCentre + glm::vec2(0, 75)).r, 200) << "the diamond's top corner reaches 85 px up";
  EXPECT_LT(At(*shot, maskCentre + glm::vec2(55, 55)).r, 30) << "a corner of the unturned box lies outside the diamond";
  EXPECT_LT(At(*shot, maskCentre + glm::vec2(0, 100)).r, 30) << "the picture is clipped above the diamond";

  const glm::vec2 barCentre = centre + glm::vec2(110, 0);
  EXPECT_GT(At(*shot, barCentre + glm::vec2(-50, 0)).g, 200);
  EXPECT_LT(At(*shot, barCentre + glm::vec2(50, 0)).g, 30);
  const Pixel band = At(*shot, barCentre + glm::vec2(0, -60));
  const Pixel blue = At(*shot, barCentre + glm::vec2(-70, -60));
  EXPECT_GT(band.r + band.g, 400) << "the shine band";
  EXPECT_LT(blue.r + blue.g, 30);
  EXPECT_GT(blue.b, 200);
  EXPECT_GT(At(*shot, barCentre + glm::vec2(0, 60)).r, 200);
  EXPECT_LT(At(*shot, barCentre + glm::vec2(-77, 60)).r, 100) << "3 px from a soft edge";
  EXPECT_GT(At(*shot, barCentre + glm::vec2(75, 120)).r, 200) << "an unknown program draws plain";

  const Pixel icon = At(*shot, centre + glm::vec2(-150, 255));
  EXPECT_GT(icon.r + icon.g + icon.b, 500) << "the checker icon is drawn over its row";

  // Without multisampling the window's own stencil clips the mask just the same.
  if (renderer.Samples() > 1) {
    renderer.SetMaxSamples(1);
    renderer.RequestScreenshot();
    renderer.Render(frame);
    const auto plain = renderer.Screenshot();
    ASSERT_TRUE(plain);
    EXPECT_EQ(renderer.Samples(), 1);
    EXPECT_GT(At(*plain, maskCentre + glm::vec2(0, 75)).r, 200);
    EXPECT_LT(At(*plain, maskCentre + glm::vec2(55, 55)).r, 30);
    renderer.SetMaxSamples(4);
  }

  if (renderer.Samples() < 4) GTEST_SKIP() << "the driver offers no 4x multisampling";
  // Along a turned edge a pixel is partly covered: with 4 samples it takes an in-between shade.
  int partial = 0;
  for (int y = -80; y <= 80; ++y)
    for (int x = -80; x <= 80; ++x) {
      const Pixel p = At(*shot, centre + glm::vec2(x, y - 180));
      partial += p.r > 40 && p.r < 215 ? 1 : 0;
    }
  EXPECT_GT(partial, 100) << "the square's edges are not anti-aliased";
}

TEST_F(WindowTest, AFullGlyphAtlasStartsOverAndAGlyphBiggerThanItIsSkipped) {
  GlyphAtlas atlas(nullptr, 64);
  ASSERT_TRUE(atlas.Ready());
  // Far more glyphs than 64 x 64 pixels hold: the atlas starts over, and the last layout still
  // places one quad per visible character.
  const std::string text = "The quick brown fox jumps over the lazy dog";
  EXPECT_EQ(atlas.Layout(text, 20, TextAlign::Left, {4000, 100}, false).size(), text.size() - 8);
  // A 200 px "W" cannot fit even an empty atlas: it is not drawn, but it still takes its room.
  EXPECT_TRUE(atlas.Layout("W", 200, TextAlign::Left, {400, 400}).empty());
  EXPECT_GT(atlas.Measure("W", 200).x, 100);
  // Broken UTF-8 shows as replacement characters, one per bad byte.
  EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xFF\xE2\x82"), (std::u32string{U'a', U'\u00E9', U'\uFFFD', U'\uFFFD', U'\uFFFD'}));
}

TEST_F(WindowTest, TheWindowLaysTextOutWhereTheUiMeasuredItHeadlessAndAPunchOpensNoFace) {
  FontLibrary headless;  // a scene's own library, as a headless run has
  GlyphAtlas atlas;      // the window's
  struct Case {
    const char* text;
    float size;
    glm::vec2 rect;
    bool wrap;
    const char* font;
  };
  const Case cases[] = {
      {"Level 12 of 40", 48, {600, 100}, false, "Sans"},
      {"Swipe or W/A/S/D to slide, R to restart", 33.3f, {380, 300}, true, "Sans"},
      {"Игрок 7: 1 234", 26, {500, 80}, false, "Serif"},
      {"AVAVA Tokyo", 71, {700, 120}, false, "Sans-Bold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextLayoutRequest request;
    request.fontSize = c.size;
    request.rect = c.rect;
    request.wrap = c.wrap;
    request.align = TextAlignment::Left;
    const TextLayoutResult ui = LayoutText(headless.Metrics(c.font), c.text, request);
    TextLayoutRequest unwrapped = request;
    unwrapped.wrap = false;
    EXPECT_EQ(atlas.Measure(c.text, c.size, c.font), LayoutText(headless.Metrics(c.font), c.text, unwrapped).size);
    // Every drawn glyph starts at the pen the UI computed for it.
    const auto& quads = atlas.Layout(c.text, c.size, TextAlign::Left, c.rect, c.wrap, c.font);
    std::size_t q = 0;
    for (const TextLine& line : ui.lines)
      for (std::size_t i = line.begin; i < line.end; ++i) {
        if (ui.chars[i] == U' ') continue;
        ASSERT_LT(q, quads.size());
        EXPECT_EQ(quads[q++].min.x, std::floor(ui.penX[i])) << "character " << i;
      }
    EXPECT_EQ(q, quads.size());
  }
  atlas.Layout("1234", 40, TextAlign::Center, {300, 100});
  const std::size_t faces = atlas.Fonts().OpenRasterFaces();
  for (float px = 40; px <= 52; px += 0.5f) atlas.Layout("1234", px, TextAlign::Center, {300, 100});
  EXPECT_EQ(atlas.Fonts().OpenRasterFaces(), faces) << "the punch drew scaled glyphs of the face it had";
  // Nothing drawn for a few seconds of frames: the laid-out texts and the faces are let go.
  for (int i = 0; i < 400; ++i) atlas.EndFrame();
  EXPECT_EQ(atlas.CachedLayouts(), 0u);
  EXPECT_EQ(atlas.Fonts().OpenRasterFaces(), 0u);
  EXPECT_FALSE(atlas.Layout("1234", 40, TextAlign::Center, {300, 100}).empty()) << "and come back when drawn again";
}

TEST_F(WindowTest, TextureTilingWrapsAndTheOffsetShiftsThePicture) {
  Node& cameraNode = scene.CreateNode("Camera");
  auto& camera = cameraNode.AddComponent<SceneCamera>();
  camera.GetCamera().SetOrthographic(true);
  camera.GetCamera().SetOrthographicSize(3);
  camera.GetCamera().SetClearColor({0, 0, 0, 1});
  // Left half red, right half blue; nearest filtering keeps the halves sharp.
  auto picture = std::make_shared<Texture>(2, 1, "Halves");
  picture->SetSmooth(false);
  picture->SetPixel(0, 0, {255, 0, 0, 255});
  picture->SetPixel(1, 0, {0, 0, 255, 255});
  auto material = std::make_shared<Material>();
  material->shader = ShaderKind::Unlit;
  material->texture = picture;
  Node& quad = scene.CreateNode("Quad");
  quad.AddComponent<MeshRenderer>(MeshBuilder::Quad({4, 4}), material);
  quad.SetPosition({0, 0, 5});
  loop.Step(1.0 / 60);

  auto& renderer = platform->Renderer();
  const int w = renderer.DrawableWidth(), h = renderer.DrawableHeight();
  const auto shoot = [&] {
    RenderFrame frame;
    AppRunner::SceneAndUi(scene)(frame, w, h);
    renderer.RequestScreenshot();
    renderer.Render(frame);
    auto shot = renderer.Screenshot();
    EXPECT_TRUE(shot);
    return std::make_pair(*shot, *frame.camera);
  };
  // Samples the quad at eighths of its width: 'r' red, 'b' blue, '?' anything else.
  const auto colours = [](const RgbaImage& shot, const Camera& view) {
    std::string out;
    for (float u : {0.0625f, 0.1875f, 0.3125f, 0.4375f, 0.5625f, 0.6875f, 0.8125f, 0.9375f}) {
      const Pixel p = At(shot, view.WorldToScreenPoint({-2 + 4 * u, 0, 5}));
      out += p.r > 200 && p.b < 60 ? 'r' : p.b > 200 && p.r < 60 ? 'b' : '?';
    }
    return out;
  };
  auto [plain, view] = shoot();
  EXPECT_EQ(colours(plain, view), "rrrrbbbb");
  material->textureScale = {2, 1};
  auto [tiled, view2] = shoot();
  EXPECT_EQ(colours(tiled, view2), "rrbbrrbb") << "tiling repeats the picture";
  material->textureOffset = {0.25f, 0};
  auto [shifted, view3] = shoot();
  EXPECT_EQ(colours(shifted, view3), "rbbrrbbr") << "the offset moves the picture by a quarter of a tile";
}

TEST_F(WindowTest, TheAngleMaskShowsAnArcThatFadesBehindItsHead) {
  auto& renderer = platform->Renderer();
  const int w = renderer.DrawableWidth(), h = renderer.DrawableHeight();
  Node& canvasNode = WindowCanvas();
  Node& glint = scene.CreateNode("Glint", &canvasNode);
  glint.AddComponent<RectTransform>().SetSizeDelta({200, 200});
  glint.AddComponent<Image>().color = {1, 1, 1, 1};
  auto mask = std::make_shared<Material>();
  mask->shaderName = "UI/AngleMask";
  mask->SetFloat("_HeadPosition", 60 - 360 * 0.25f);  // at three o'clock
  mask->SetFloat("_Length", 90);
  glint.GetComponent<Image>()->material = mask;
  loop.Step(1.0 / 60);

  RenderFrame frame;
  AppRunner::SceneAndUi(scene)(frame, w, h);
  renderer.RequestScreenshot();
  renderer.Render(frame);
  const auto shot = renderer.Screenshot();
  ASSERT_TRUE(shot);
  WritePng(*shot, std::filesystem::path(BW_BINARY_DIR) / "window_test_angle_mask.png");
  const glm::vec2 centre(static_cast<float>(w) / 2, static_cast<float>(h) / 2);
  const auto brightness = [&](glm::vec2 at) {
    const Pixel p = At(*shot, centre + at);
    return p.r + p.g + p.b;
  };
  EXPECT_GT(brightness({70, 10}), 600) << "just behind the head";
  EXPECT_GT(brightness({50, 50}), brightness({10, 70})) << "fading towards the tail at twelve o'clock";
  const int background = brightness({150, 150});
  EXPECT_NEAR(brightness({70, -20}), background, 10) << "ahead of the head";
  EXPECT_NEAR(brightness({-50, -50}), background, 10) << "beyond the tail";
}

TEST_F(WindowTest, FramePacingAndTheWindowLifecycleRunThroughTheRunner) {
  Input input;
  auto audio = AudioSystem::Create(platform->AudioBackend());
  AppRunner runner(loop, input, platform->InputSource(), platform->Renderer(), audio, lifecycle, screen);
  int built = 0;
  runner.SetFrameBuilder([&](RenderFrame&, int, int) { ++built; });
  lifecycle.SetTargetFrameRate(0);
  EXPECT_EQ(platform->Run(runner, loop, 5), 5);
  EXPECT_EQ(built, 5);
  // Losing focus lets go of held keys (their release happens in another window) and is reported once.
  // Whether the window starts focused depends on the display's window manager, so give it focus first.
  SDL_Event gained{};
  gained.type = SDL_WINDOWEVENT;
  gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  gained.window.windowID = SDL_GetWindowID(platform->Window());
  SDL_PushEvent(&gained);
  EXPECT_EQ(platform->Run(runner, loop, 1), 1);
  std::vector<bool> focus;
  auto c = lifecycle.FocusChanged.Connect([&](bool f) { focus.push_back(f); });
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_d;
  SDL_PushEvent(&key);
  EXPECT_EQ(platform->Run(runner, loop, 1), 1);
  EXPECT_TRUE(input.GetKeyDown(KeyCode::D));
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  lost.window.windowID = SDL_GetWindowID(platform->Window());
  SDL_PushEvent(&lost);
  SDL_PushEvent(&lost);
  EXPECT_EQ(platform->Run(runner, loop, 1), 1);
  EXPECT_FALSE(input.GetKey(KeyCode::D));
  EXPECT_TRUE(input.GetKeyUp(KeyCode::D));
  EXPECT_EQ(focus, std::vector<bool>{false});

  // Minimised, the game's clock stands still: the frame after the restore is a normal short one.
  std::vector<bool> pauses;
  auto p = lifecycle.PauseChanged.Connect([&](bool paused) { pauses.push_back(paused); });
  lifecycle.SetTargetFrameRate(100);
  key.key.keysym.sym = SDLK_w;
  SDL_PushEvent(&key);
  EXPECT_EQ(platform->Run(runner, loop, 1), 1);
  EXPECT_TRUE(input.GetKey(KeyCode::W));
  SDL_Event minimised{};
  minimised.type = SDL_WINDOWEVENT;
  minimised.window.event = SDL_WINDOWEVENT_MINIMIZED;
  minimised.window.windowID = SDL_GetWindowID(platform->Window());
  SDL_PushEvent(&minimised);
  std::thread restorer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    SDL_Event restored = minimised;
    restored.window.event = SDL_WINDOWEVENT_RESTORED;
    SDL_PushEvent(&restored);
  });
  const double before = loop.Time().time;
  EXPECT_EQ(platform->Run(runner, loop, 3), 3);
  restorer.join();
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
  EXPECT_LT(loop.Time().time - before, 0.2);
  EXPECT_FALSE(input.GetKey(KeyCode::W)) << "a key held when the window was minimised must not stay down";

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_LT(platform->Run(runner, loop, 100), 100);
  EXPECT_TRUE(lifecycle.IsQuitRequested());
}

}  // namespace
}  // namespace engine
