/*
 * Tests theming from JSON to restyled components. Most cases build a Fixture, whose scene holds a
 * manager and four small themes, then change the theme through the loader or the manager and
 * compare component colours, materials, stored preferences and log lines. The ThemeData cases need
 * no scene and read the shipped themes or an inline document. The active theme is static, so the
 * tests rely on each manager clearing it on destruction before the next fixture starts.
 */
#include "screen/theme/ThemeManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screen/ScreenTestSupport.h"
#include "screen/theme/ThemeLoader.h"
#include "screen/theme/ThemeSwitchers.h"
#include "utilities/logging/ScopedLogRecording.h"

namespace BW::Screen {
namespace {

// With `withAllStyles` false the palette has Text only, which gives the tests a theme whose
// Background lookup fails.
std::shared_ptr<const Theme> MakeTheme(std::string id, ColorScheme scheme, glm::vec4 text, bool withAllStyles = true) {
  ColorPalette palette;
  palette.Colors.push_back({ColorStyle::Text, text});
  if (withAllStyles) palette.Colors.push_back({ColorStyle::Background, {0.1f, 0.2f, 0.3f, 0.8f}});
  MaterialPalette materials;
  for (auto* slot : {&materials.Background, &materials.Floor, &materials.Grid, &materials.Wall}) {
    *slot = std::make_shared<engine::Material>();
    (*slot)->name = id;
  }
  Typography fonts;
  fonts.Default.material = std::make_shared<engine::Material>();
  fonts.WithShadow.material = std::make_shared<engine::Material>();
  return std::make_shared<const Theme>(std::move(id), scheme, palette, fonts, materials);
}

const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kBlue{0, 0, 1, 1};
const glm::vec4 kGreen{0, 1, 0, 1};

struct Fixture {
  Fixture() {
    // The order matters: "red" comes first and so is the initial theme, and "blue" precedes
    // "green" so that the Dark scheme has two candidates.
    data = std::make_shared<ThemeData>(std::vector<std::shared_ptr<const Theme>>{
        MakeTheme("red", ColorScheme::Light, kRed), MakeTheme("blue", ColorScheme::Dark, kBlue),
        MakeTheme("green", ColorScheme::Dark, kGreen), MakeTheme("bare", ColorScheme::Wood, kGreen, false)});
    manager = &scene.CreateNode("Themes").AddComponent<ThemeManager>(data);
    loader = std::make_unique<ThemeLoader>(data, preferences);
  }
  // The image is added before the ThemeGraphic, because the themeable looks for its graphic on the
  // node as soon as it wakes.
  engine::Image& Graphic(const std::string& name, ColorStyle style, float opacity = 1) {
    engine::Node& node = scene.CreateNode(name);
    auto& image = node.AddComponent<engine::Image>();
    node.AddComponent<ThemeGraphic>(style, opacity);
    return image;
  }

  engine::Scene scene;
  std::shared_ptr<ThemeData> data;
  std::shared_ptr<Core::PlayerPreferences> preferences = Testing::MemoryPlayerPreferences();
  // A plain pointer, since the component belongs to a node of the scene.
  ThemeManager* manager = nullptr;
  std::unique_ptr<ThemeLoader> loader;
};

TEST(ThemeManager, AChangeRestylesEveryThemeableInactiveOnesIncludedAndLaterOnesOnWaking) {
  Fixture f;
  engine::Image& shown = f.Graphic("shown", ColorStyle::Text);
  engine::Image& hidden = f.Graphic("hidden", ColorStyle::Text);
  // Deactivated after it was styled red, so a blue result later can only come from the theme
  // change reaching inactive nodes.
  hidden.GetNode().SetActive(false);
  EXPECT_EQ(shown.color, kRed);  // the first theme is active from the start
  f.loader->ApplyTheme(ColorScheme::Dark);
  EXPECT_EQ(ThemeManager::ActiveTheme()->Id(), "blue");  // the earlier of two themes of one scheme
  EXPECT_EQ(shown.color, kBlue);
  EXPECT_EQ(hidden.color, kBlue);
  EXPECT_EQ(f.preferences->SelectedTheme(), "blue");
  // Created after the change, so it is coloured by its own waking and not by ChangeTheme.
  EXPECT_EQ(f.Graphic("later", ColorStyle::Text).color, kBlue);
}

TEST(ThemeManager, ASchemeWithoutAThemeIsNamedAndChangesNothing) {
  Fixture f;
  engine::Image& image = f.Graphic("image", ColorStyle::Text);
  // The missing scheme is reported through DevLog, so this test records that log and not the
  // engine's sink.
  Utilities::ScopedLogRecording log;
  f.loader->ApplyTheme(ColorScheme::Grass);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].message, "ThemeLoader: Theme with color scheme Grass not found");
  EXPECT_EQ(ThemeManager::ActiveTheme()->Id(), "red");
  EXPECT_EQ(image.color, kRed);
  // The loader returns before it stores an id, so the preference is still unset.
  EXPECT_EQ(f.preferences->SelectedTheme(), "");
}

TEST(ThemeManager, ALookupTheThemeCannotAnswerIsNamedLeavesThatComponentAsItWasAndTheRestIsRestyled) {
  Fixture f;
  // Installed before the components are set up, because the font switcher's failure is already
  // logged by the direct ApplyTheme call below.
  auto sink = std::make_shared<engine::CapturingLogSink>();
  engine::ScopedLogSink scoped(sink);
  engine::Image& background = f.Graphic("background", ColorStyle::Background);
  engine::Node& trailNode = f.scene.CreateNode("trail");
  auto& trail = trailNode.AddComponent<engine::MeshRenderer>(nullptr, nullptr);
  // The switcher wakes with its default style Wall and so puts the red theme's wall material on
  // the renderer; BallTrail, which the palette cannot answer, is set afterwards.
  trailNode.AddComponent<MaterialThemeSwitcher>().style = MaterialStyle::BallTrail;
  engine::Node& fontNode = f.scene.CreateNode("font");
  auto& text = fontNode.AddComponent<engine::Text>();
  auto& font = fontNode.AddComponent<FontThemeSwitcher>();
  // Only 0 and 1 are members of the enum, so 7 forces the font lookup to fail.
  font.typographyStyle = static_cast<TypographyStyle>(7);
  ThemeManager::ApplyTheme(font);
  engine::Image& label = f.Graphic("label", ColorStyle::Text);
  // Taken after the setup, so the comparisons below show what the theme change itself did.
  const glm::vec4 before = background.color;
  const auto trailBefore = trail.GetMaterial();
  const auto textBefore = text.material;

  // Three of the four themeables fail during this one call, yet no exception leaves it and the
  // label still turns green.
  EXPECT_NO_THROW(f.manager->ChangeTheme(f.data->Themes()[3]));  // "bare" has no Background colour
  EXPECT_EQ(label.color, kGreen);
  EXPECT_EQ(background.color, before);
  EXPECT_EQ(trail.GetMaterial(), trailBefore);
  EXPECT_EQ(text.material, textBefore);
  EXPECT_TRUE(sink->Contains("The palette has no colour for style Background (themeable on node 'background', theme 'bare')",
                             engine::LogLevel::Error));
  // The text stops after the node's name, so the theme named in the entry is not checked here or
  // in the next line.
  EXPECT_TRUE(sink->Contains("Invalid material style (themeable on node 'trail'", engine::LogLevel::Error));
  EXPECT_TRUE(sink->Contains("Invalid theme style (themeable on node 'font'", engine::LogLevel::Error));
}

TEST(ThemeSwitchers, OpacityRulesOfGraphicsAndSprites) {
  Fixture f;
  const glm::vec4 paletteBackground{0.1f, 0.2f, 0.3f, 0.8f};
  // Opacity 1 leaves the palette's alpha of 0.8 in place, while 0.5 replaces it.
  EXPECT_FLOAT_EQ(f.Graphic("own alpha", ColorStyle::Background, 1).color.a, paletteBackground.a);
  EXPECT_FLOAT_EQ(f.Graphic("half", ColorStyle::Background, 0.5f).color.a, 0.5f);

  engine::Node& node = f.scene.CreateNode("sprite");
  auto& renderer = node.AddComponent<engine::MeshRenderer>(nullptr, std::make_shared<engine::Material>());
  auto& sprite = node.AddComponent<ThemeSpriteRenderer>(ColorStyle::Background);
  struct Case {
    float set, stored;
  };
  // 2 is clamped to 1, so the alpha goes back to the palette's 0.8; -1 becomes 0 and 0.25 passes
  // unchanged, and both are used as the alpha.
  for (const Case& c : {Case{2, 1}, Case{-1, 0}, Case{0.25f, 0.25f}}) {
    sprite.SetOpacity(c.set);
    EXPECT_FLOAT_EQ(sprite.Opacity(), c.stored);
    // The material is fetched from the renderer on each pass, because the sprite colours the
    // renderer's own material and not necessarily the one passed in above.
    EXPECT_FLOAT_EQ(renderer.GetMaterial()->color.a, c.stored < 1 ? c.stored : paletteBackground.a);
  }
}

TEST(ThemeManager, ASecondManagerRemovesItself) {
  Fixture f;
  engine::Node& second = f.scene.CreateNode("second");
  second.AddComponent<ThemeManager>(f.data);
  EXPECT_EQ(ThemeManager::Instance(), f.manager);
  // Destruction is only requested at this point, so the node can still be queried.
  EXPECT_TRUE(second.IsDestroyRequested());
}

TEST(ThemeData, TheShippedThemesGiveEverySchemeItsOwnCompleteLook) {
  auto sink = std::make_shared<engine::CapturingLogSink>();
  engine::ScopedLogSink scoped(sink);
  const ThemeData data = ThemeData::Load(Testing::Shipped(FeelAssets::Themes));
  // Loading logs each problem it finds, so an empty sink means the shipped file was read without
  // complaint.
  EXPECT_TRUE(sink->Entries().empty());
  std::set<std::tuple<float, float, float>> walls;
  for (ColorScheme scheme : Utilities::EnumMembers<ColorScheme>::Values) {
    SCOPED_TRACE(std::string(Utilities::EnumName(scheme)));
    auto theme = data.FirstOfScheme(scheme);
    // Ends the test here when a scheme has no theme, since the lines below dereference it.
    ASSERT_TRUE(theme);
    for (ColorStyle style : Utilities::EnumMembers<ColorStyle>::Values) EXPECT_NO_THROW(theme->Palette().GetColor(style));
    // Lists four styles by hand because not every MaterialStyle has a slot in the palette;
    // BallTrail, for one, makes the lookup fail.
    for (MaterialStyle style : {MaterialStyle::Background, MaterialStyle::Floor, MaterialStyle::Grid, MaterialStyle::Wall})
      EXPECT_TRUE(theme->GetMaterialPalette().GetMaterial(style));
    const glm::vec4 wall = theme->GetMaterialPalette().Wall->color;
    walls.insert({wall.r, wall.g, wall.b});
  }
  // Equal colours collapse in the set, so the sizes match only if no two schemes share a wall
  // colour. Alpha is not compared.
  EXPECT_EQ(walls.size(), Utilities::EnumMembers<ColorScheme>::Values.size());
}

TEST(ThemeData, ABrokenThemeIsNamedByFileAndField) {
  auto sink = std::make_shared<engine::CapturingLogSink>();
  engine::ScopedLogSink scoped(sink);
  // "#12345" has six characters where seven or nine are required, so theme "a" is kept with a
  // fallback colour. Theme "b" is dropped for its scheme number before its missing fields are
  // looked at.
  const auto json = nlohmann::json::parse(R"({"themes": [
    {"id": "a", "colorScheme": 0, "palette": [{"Style": 1, "Color": "#12345"}], "typography": {}, "materials": {}},
    {"id": "b", "colorScheme": 42}]})");
  const ThemeData data = ThemeData::FromJson(json, "themes.json");
  ASSERT_EQ(data.Themes().size(), 1u);
  EXPECT_TRUE(sink->Contains("themes.json: field 'themes[0].palette[0].Color' must be a colour"));
  // Theme "a" defines a single style, so the absent ones are reported separately; Button stands
  // for them here.
  EXPECT_TRUE(sink->Contains("themes.json: field 'themes[0].palette' of theme 'a' has no colour for Button"));
  EXPECT_TRUE(sink->Contains("themes.json: field 'themes[1].colorScheme' names no colour scheme: 42"));
}

}  // namespace
}  // namespace BW::Screen
