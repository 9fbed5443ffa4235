// popupshot OUT_DIR [--check]
// Opens the game's own screens and popups (settings, reward multiplier, rate-us prompt and its
// follow-up) one by one in a window with the game's UI core, lets each fade in, and writes one PNG
// per element into OUT_DIR. With --check it also looks that every English text the element names is
// on it and drawn, and that every button it shows has something drawn inside its rectangle.
// Exit codes: 1 bad arguments, 3 no window could be opened, 4 a check failed.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "backends/sdl_gl/SdlPlatform.h"
#include "core/DefaultPlayerPreferences.h"
#include "core/PlayerPreferences.h"
#include "core/PrefsSaveService.h"
#include "core/SystemInfo.h"
#include "core/localization/LocalizationSetup.h"
#include "engine/app/AppRunner.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/random/EngineRandom.h"
#include "engine/render/RgbaImage.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "native/NativeUtilities.h"
#include "screen/FeelInstaller.h"
#include "screen/hud/HudSprites.h"
#include "ui/GamePopupTemplates.h"
#include "ui/UiController.h"
#include "ui/UiInstaller.h"
#include "ui/multiplier/RewardMultiplierPopup.h"
#include "ui/rateus/RateUsPopup.h"
#include "ui/settings/SettingsScreen.h"
#include "utilities/ui/UiRectExtensions.h"

namespace {

using namespace BW;

// A colour whose DistanceTo adds up the three channel differences, so black against (20, 20, 21)
// gives 61.
struct Rgb {
  int r = 0, g = 0, b = 0;
  int DistanceTo(Rgb o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

// Takes UI coordinates, where y grows upward, and turns them into image rows counted from the top:
// in an image 960 high, y = 0 reads row 959. Fractions are cut off, not rounded.
Rgb PixelAt(const engine::RgbaImage& shot, float x, float y) {
  const auto c = shot.At(static_cast<int>(x), shot.height - 1 - static_cast<int>(y));
  return {c[0], c[1], c[2]};
}

// Something is drawn in the rectangle when its pixels are not all of the colour around it, or
// not all of one colour.
bool Drawn(const engine::RgbaImage& shot, const engine::RectTransform& rect) {
  // The world rectangle is used as pixel coordinates without any scaling, so this test holds only
  // while one world unit is one pixel of the screenshot.
  const engine::Rect r = Utilities::UiRectExtensions::GetRectInWorldSpace(rect);
  // The surrounding colour is a single sample, 4 pixels left of the rectangle at half its height.
  const Rgb around = PixelAt(shot, r.x - 4, r.y + r.height / 2);
  const Rgb first = PixelAt(shot, r.x + r.width / 2, r.y + r.height / 2);
  // Samples a 9 by 9 grid from 10% to 90% of each side, which keeps clear of the borders. In a
  // rectangle 200 wide the columns lie 20, 40 and so on up to 180 from its left edge.
  for (int i = 0; i <= 8; ++i)
    for (int j = 0; j <= 8; ++j) {
      const Rgb p = PixelAt(shot, r.x + r.width * (0.1f + 0.1f * i), r.y + r.height * (0.1f + 0.1f * j));
      // Either difference is enough: a plain filled button matches its own centre but not its
      // surroundings, while lettering on a flat panel stands out from one of the two. The limit is
      // strict, so 20 in each channel (60 in all) still counts as the same colour.
      if (p.DistanceTo(first) > 60 || p.DistanceTo(around) > 60) return true;
    }
  return false;
}

// Walks the tree depth first, parents before children. An inactive node ends its branch, so hidden
// texts count as missing and hidden buttons are not tested. The pointers belong to the nodes and
// must not be used once the element is closed.
void Collect(engine::Node& node, std::vector<engine::Text*>& texts, std::vector<engine::Button*>& buttons) {
  if (!node.ActiveInHierarchy()) return;
  if (auto* text = node.GetComponent<engine::Text>()) texts.push_back(text);
  if (auto* button = node.GetComponent<engine::Button>()) buttons.push_back(button);
  for (std::size_t i = 0; i < node.ChildCount(); ++i) Collect(*node.Child(i), texts, buttons);
}

// Returns the number of failures and prints a line for each, so main can add them up across
// elements. The expected texts are the plain ones as given, plus the localized string of each key.
int Check(const engine::RgbaImage& shot, engine::Node& root, const std::string& name, const std::vector<std::string>& keys,
          const std::vector<std::string>& plain) {
  std::vector<engine::Text*> texts;
  std::vector<engine::Button*> buttons;
  Collect(root, texts, buttons);
  int failures = 0;
  std::vector<std::string> wanted = plain;
  for (const auto& key : keys) wanted.push_back(engine::LocalizationSettings::Shared().GetLocalizedString("general", key));
  for (const auto& text : wanted) {
    // The whole text must match, so "120" is not found inside a longer label. With duplicates the
    // last match in tree order is the one tested for drawing.
    const engine::Text* found = nullptr;
    for (const auto* t : texts)
      if (t->GetText() == text) found = t;
    // Stays null both for a missing text and for one without a RectTransform; the message below
    // tells them apart by found.
    const auto* rect = found ? found->GetNode().GetComponent<engine::RectTransform>() : nullptr;
    if (!rect || !Drawn(shot, *rect)) {
      std::printf("%s: the text \"%s\" is %s\n", name.c_str(), text.c_str(), found ? "not drawn" : "missing");
      ++failures;
    }
  }
  // Buttons need no list of expected names: each active one under the root is tested.
  for (const auto* button : buttons) {
    const auto* rect = button->GetNode().GetComponent<engine::RectTransform>();
    if (!rect || !Drawn(shot, *rect)) {
      std::printf("%s: the button %s shows nothing\n", name.c_str(), button->GetNode().Name().c_str());
      ++failures;
    }
  }
  std::printf("%s: %zu texts and %zu buttons checked, %d wrong\n", name.c_str(), wanted.size(), buttons.size(), failures);
  return failures;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: popupshot OUT_DIR [--check]\n");
    return 1;
  }
  const std::filesystem::path out = argv[1];
  // The flag is recognised only as the second argument, after the folder.
  const bool check = argc > 2 && std::string(argv[2]) == "--check";
  std::filesystem::create_directories(out);

  engine::FrameLoop loop;
  engine::TweenManager tweens(loop);
  engine::Input input;
  engine::EventSystem events;
  engine::AppLifecycle lifecycle;
  engine::Screen screen;
  auto window = engine::SdlPlatform::Create({"popupshot", 540, 960, false}, lifecycle, screen, nullptr);
  if (!window) return 3;
  auto audio = engine::AudioSystem::Create(window->AudioBackend());
  // Check later looks up its expected strings in this same shared object.
  Core::SetUpLocalization(engine::LocalizationSettings::Shared(), std::filesystem::path(BW_ASSETS_DIR) / "localization");

  auto templates = std::make_shared<engine::TemplateRegistry>();
  auto container = std::make_shared<engine::Container>();
  // This one save service is both bound in the container and handed to PlayerPreferences, so the
  // two work on the same store.
  auto saves = std::make_shared<Core::PrefsSaveService>(std::make_shared<engine::MemoryPreferences>());
  container->Bind<Core::ISaveService>().FromInstance(std::static_pointer_cast<Core::ISaveService>(saves));
  container->Bind<Core::IPlayerPreferences>().FromInstance(std::static_pointer_cast<Core::IPlayerPreferences>(
      std::make_shared<Core::PlayerPreferences>(saves, Core::DefaultPlayerPreferences::Shipped("desktop"))));
  container->Bind<Core::ISystemInfo>().FromInstance(std::static_pointer_cast<Core::ISystemInfo>(
      std::make_shared<Core::SystemInfo>(Core::AppIdentity::FromBuild(), Native::NativeUtilities::Instance())));
  container->Bind<engine::IRandom>().FromInstance(std::static_pointer_cast<engine::IRandom>(std::make_shared<engine::EngineRandom>(1)));
  container->Bind<Screen::GameSettings>().FromInstance(std::make_shared<Screen::GameSettings>());
  Screen::InstallFeelServices(*container, {audio, std::make_shared<sdk::haptics::HapticController>(), &loop, BW_ASSETS_DIR});

  engine::Scene scene{"Popups"};
  scene.Attach(loop);
  scene.SetTemplates(templates);
  Ui::UiRoot root = Ui::BuildUiRoot(scene);
  Ui::RegisterUiTemplates(*templates);
  Ui::RegisterGamePopupTemplates(*templates);
  Ui::InstallUi(container, scene, root, {&input, &events, &loop});
  container->Initialize();
  auto ui = container->Resolve<Ui::UiController>();

  auto sprites = engine::SpriteLibrary::WithDefaults();
  Screen::RegisterHudSprites(*sprites);
  engine::AppRunner runner(loop, input, window->InputSource(), window->Renderer(), audio, lifecycle, screen);
  runner.SetEventSystem(&events);
  runner.SetFrameBuilder(engine::AppRunner::SceneAndUi(scene, sprites));

  // One element to capture: name is both the PNG file name and the label in messages, open returns
  // the element or null, keys are looked up in the localization and plain is compared as it
  // stands.
  struct Shot {
    std::string name;
    std::function<Ui::UiSpawn::BaseUiSpawned*()> open;
    std::vector<std::string> keys, plain;
  };
  const std::string version = "V:" + container->Resolve<Core::ISystemInfo>()->AppVersion();
  std::vector<Shot> shots{
      {"SettingsScreen",
       [&]() -> Ui::UiSpawn::BaseUiSpawned* {
         // StackScreen hands the screen to a callback instead of returning it here. The callback
         // has to run before StackScreen returns, or opened is still null and the screen is
         // reported as not opened.
         Ui::UiSpawn::BaseUiSpawned* opened = nullptr;
         ui->StackScreen<Ui::Settings::SettingsScreen>("SettingsScreen", {}, [&](auto& s) { opened = &s; });
         return opened;
       },
       {"settings.title", "settings.sound", "settings.vibro", "settings.privacy", "settings.terms"},
       {version}},
      {"RewardMultiplierPopup",
       [&] {
         // The 120 and 5 passed to Setup come back as the plain texts "120" and "5" below, so
         // changing one means changing the other.
         return ui->ShowPopup<Ui::Multiply::RewardMultiplierPopup>("RewardMultiplierPopup", {},
                                                                   [](auto& p) { p.Setup(120, 5, false); });
       },
       {"reward_multiplier.title", "reward_multiplier.multiply_button", "continue_button"},
       {"120", "5"}},
      {"RateUsPopup", [&] { return ui->ShowPopup<Ui::RateUs::RateUsPopup>("RateUsPopup"); },
       {"rate_us.title", "rate_us.description"}, {}},
      {"SadRateUsPopup", [&] { return ui->ShowPopup<Ui::RateUs::SadRateUsPopup>("SadRateUsPopup"); },
       {"rate_sad.title", "rate_sad.description", "ok_button"}, {}},
  };

  int failures = 0;
  for (const Shot& shot : shots) {
    Ui::UiSpawn::BaseUiSpawned* element = shot.open();
    // Counts as a failure even without --check, so the exit code becomes 4, and the remaining
    // elements are still tried.
    if (!element) {
      std::printf("%s: could not be opened\n", shot.name.c_str());
      ++failures;
      continue;
    }
    // 40 steps of 1/60 s give the fade about 0.67 s to finish before the picture is taken.
    runner.RunFrames(40, 1.0 / 60);
    // The request goes in before the frame it should capture; the image is fetched after that
    // frame has run.
    window->Renderer().RequestScreenshot();
    runner.RunFrame(1.0 / 60);
    auto image = window->Renderer().Screenshot();
    // Ends the whole run at once, leaving later elements uncaptured.
    if (!image) return 3;
    const auto file = out / (shot.name + ".png");
    if (engine::WritePng(*image, file.string())) std::printf("Saved %s\n", file.c_str());
    // Must come before the close below, since it reads the element's live nodes.
    if (check) failures += Check(*image, element->GetNode(), shot.name, shot.keys, shot.plain);
    element->CloseImmediately();
    // Two frames pass between closing one element and opening the next.
    runner.RunFrames(2, 1.0 / 60);
  }
  return failures == 0 ? 0 : 4;
}
