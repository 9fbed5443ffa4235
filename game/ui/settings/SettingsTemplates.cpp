/*
 * Builds the settings screen's node tree in code and registers the builder under the screen's
 * path. The builder puts the screen component on the root, then creates the header, two switch
 * rows, two link buttons and the version label, and hands the screen a pointer to each of these
 * controls. Within a part the wiring follows the same pattern: children and components are created
 * first, then stored in the fields of the widget that drives them.
 */
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/GamePopupTemplates.h"
#include "ui/PopupDrawing.h"
#include "ui/UiSpawnConstants.h"
#include "ui/settings/SettingsScreen.h"
#include "ui/widgets/ButtonClickScaleAnimation.h"

namespace BW::Ui {

namespace {

using namespace Drawing;
using Settings::SettingsPanel;
using Settings::ToggleButton;

constexpr glm::vec4 kScreen{0.93f, 0.94f, 0.98f, 1};
constexpr glm::vec4 kRow{1, 1, 1, 1};

// The node must carry a Button. The animation looks for one when it wakes, and without it logs an
// error and never moves.
void Pressable(engine::Node& node) { node.AddComponent<Animations::ButtonClickScaleAnimation>(); }

// A white row with its label on the left and an on/off switch on the right.
SettingsPanel& SwitchRow(engine::Node& parent, const char* name, float y, const char* key) {
  engine::Node& row = Box(parent, name, {0, y}, {900, 170});
  // The backdrop takes no pointer hits, so a tap on the row beside the switch does nothing.
  RoundedImage(row, kRow, 40).raycastTarget = false;
  engine::Text& label = Label(Box(row, "Label", {-130, 0}, {560, 110}), 56, kInk);
  label.alignment = engine::TextAlignment::Left;
  Localize(label, key);

  engine::Node& track = Box(row, "Toggle", {310, 0}, {190, 96});
  engine::Image& trackImage = RoundedImage(track, kMuted, 48);
  auto& button = track.AddComponent<engine::Button>();
  // The knob starts at ToggleButton's disabledXPos, matching its initial off state. Half the track
  // less half the knob is 95 - 40 = 55, so 46.5 leaves a margin of 8.5 at the end, close to the 8
  // above and below.
  engine::Node& knob = Box(track, "Knob", {-46.5f, 0}, {80, 80});
  // A tap on the knob has to land on the track behind it, which carries the button.
  CircleImage(knob, kWhite).raycastTarget = false;

  auto& toggle = track.AddComponent<ToggleButton>();
  toggle.toggleHandler = knob.GetComponent<engine::RectTransform>();
  toggle.toggleButton = &button;
  toggle.toggleColorImage = &trackImage;
  toggle.toggleOnColor = kGo;
  toggle.toggleOffColor = kMuted;

  auto& panel = row.AddComponent<SettingsPanel>();
  // The panel turns on uncheck mode when it starts. Without it a tap could switch the toggle on
  // but not off.
  panel.toggleBtn = &toggle;
  return panel;
}

engine::Button& LinkButton(engine::Node& parent, const char* name, float y, const char* key) {
  engine::Node& node = Box(parent, name, {0, y}, {900, 130});
  // Unlike in a switch row, this image stays a raycast target, because the whole row is the
  // button.
  RoundedImage(node, kRow, 40);
  auto& button = node.AddComponent<engine::Button>();
  Localize(Label(Box(node, "Label", {0, 0}, {820, 90}), 48, kAccent), key);
  Pressable(node);
  return button;
}

void BuildSettingsScreen(engine::Node& root, const engine::InstantiateArgs&) {
  Stretch(root);
  auto& group = root.AddComponent<engine::CanvasGroup>();
  auto& background = root.AddComponent<engine::Image>();
  background.color = kScreen;
  auto& screen = root.AddComponent<Settings::SettingsScreen>();
  screen.canvasGroup = &group;

  // The header hangs from the top edge; the rows sit around the middle.
  engine::Node& header = root.GetScene().CreateNode("Navigation", &root);
  auto& headerRect = header.AddComponent<engine::RectTransform>();
  // The anchors span the parent's full width, so a width delta of 0 means exactly as wide as the
  // parent.
  headerRect.SetAnchors({0, 1}, {1, 1});
  headerRect.SetPivot({0.5f, 1});
  headerRect.SetSizeDelta({0, 220});
  header.AddComponent<engine::Image>().color = kAccent;
  engine::Text& title = Label(Box(header, "Title", {0, -20}, {700, 120}), 72, kWhite);
  Localize(title, "settings.title");
  engine::Node& exit = Box(header, "ExitButton", {-440, -20}, {120, 120});
  CircleImage(exit, {1, 1, 1, 0.22f});
  auto& exitButton = exit.AddComponent<engine::Button>();
  Label(Box(exit, "Label", {0, 4}, {100, 100}), 76, kWhite).SetPlainText("\u00d7");
  Pressable(exit);
  auto& navigation = header.AddComponent<Settings::Navigation>();
  navigation.exitButton = &exitButton;
  navigation.label = &title;
  screen.navigation = &navigation;

  // Centres 200 apart with rows 170 high leave a gap of 30. The links below are 130 high and 160
  // apart, which gives the same 30.
  screen.sound = &SwitchRow(root, "Sound", 380, "settings.sound");
  screen.vibration = &SwitchRow(root, "Vibration", 180, "settings.vibro");
  screen.privacy = &LinkButton(root, "Privacy", -60, "settings.privacy");
  screen.termsOfUse = &LinkButton(root, "Terms", -220, "settings.terms");

  engine::Node& version = root.GetScene().CreateNode("Version", &root);
  auto& versionRect = version.AddComponent<engine::RectTransform>();
  // Both anchors sit at the middle of the bottom edge, so the label keeps its height above that
  // edge on any screen size.
  versionRect.SetAnchors({0.5f, 0}, {0.5f, 0});
  versionRect.SetSizeDelta({600, 80});
  versionRect.SetAnchoredPosition({0, 90});
  screen.version = &Label(version, 40, {0.45f, 0.47f, 0.55f, 1});
}

}  // namespace

void RegisterSettingsTemplates(engine::TemplateRegistry& templates) {
  templates.Register(UiSpawn::UiSpawnConstants::ScreenPath(UiSpawn::UiSpawnConstants::ScreenNames::SETTINGS_SCREEN),
                     BuildSettingsScreen);
}

}  // namespace BW::Ui
