/*
 * Keeps the active theme in static state and pushes it into themeables. A themeable pulls the
 * theme when it wakes, and ChangeTheme pushes a new one to those already present; both paths end
 * in the static ApplyTheme, which turns exceptions into log entries. The manager has to wake
 * before a themeable for that one to be styled on waking.
 */
#include "screen/theme/ThemeManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"

namespace BW::Screen {

ThemeManager* ThemeManager::instance_ = nullptr;
std::shared_ptr<const Theme> ThemeManager::active_;

void Themeable::Awake() { ThemeManager::ApplyTheme(*this); }

ThemeManager::~ThemeManager() {
  // A duplicate manager must not clear the state that belongs to the instance.
  if (instance_ != this) return;
  instance_ = nullptr;
  active_.reset();
}

void ThemeManager::Awake() {
  if (instance_ && instance_ != this) {
    GetScene().Destroy(GetNode());
    return;
  }
  instance_ = this;
  // Only a root node that is not already in the persistent scene is handed over to outlive scene
  // loads.
  if (auto* loader = engine::SceneLoader::Current(); loader && &GetScene() != &loader->PersistentScene() &&
                                                     GetNode().Parent() == nullptr)
    loader->DontDestroyOnLoad(GetNode());
  active_ = initialTheme_ ? initialTheme_ : themeData_->InitialTheme();
}

void ThemeManager::ChangeTheme(std::shared_ptr<const Theme> theme) {
  if (!theme) return;
  // Set before the loop, because ApplyTheme reads the active theme and not a parameter.
  active_ = std::move(theme);
  std::vector<engine::Scene*> scenes;
  if (auto* loader = engine::SceneLoader::Current()) {
    for (std::size_t i = 0; i < loader->SceneCount(); ++i) scenes.push_back(loader->GetSceneAt(i));
    scenes.push_back(&loader->PersistentScene());
  }
  // The manager's own scene may be missing from the loader's list, or there may be no loader; the
  // search also keeps it from being restyled twice.
  if (std::find(scenes.begin(), scenes.end(), &GetScene()) == scenes.end()) scenes.push_back(&GetScene());
  for (engine::Scene* scene : scenes)
    for (Themeable* themeable : scene->FindComponents<Themeable>(true)) ApplyTheme(*themeable);
}

bool ThemeManager::ApplyTheme(Themeable& themeable) {
  // The copy keeps the theme alive during the call even if the active theme is replaced meanwhile.
  // Having no theme counts as success.
  const std::shared_ptr<const Theme> theme = active_;
  if (!theme) return true;
  try {
    themeable.ApplyTheme(*theme);
    return true;
  } catch (const std::exception& error) {
    engine::LogError(std::string(error.what()) + " (themeable on node '" + themeable.GetNode().Name() + "', theme '" +
                     theme->Id() + "')");
    return false;
  }
}

glm::vec4 ThemeManager::GetColor(ColorStyle style) {
  if (!active_) throw std::logic_error("no theme is active");
  return active_->Palette().GetColor(style);
}

// The reference points into the active theme, so it must not be kept across a theme change.
const FontTheme& ThemeManager::GetFont(TypographyStyle style) {
  if (!active_) throw std::logic_error("no theme is active");
  return active_->ThemeTypography().GetFont(style);
}

}  // namespace BW::Screen
