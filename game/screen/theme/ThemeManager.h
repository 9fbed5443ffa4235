#pragma once
// Holds the one active theme and restyles every Themeable when it changes. The first manager to wake
// becomes the instance and survives scene loads; a later one destroys its own node. The active theme
// is shared so any component can read it.

#include <memory>

#include "engine/scene/Component.h"
#include "screen/theme/ThemeData.h"
#include "screen/theme/Themeable.h"

namespace BW::Screen {

class ThemeManager final : public engine::Component {
 public:
  explicit ThemeManager(std::shared_ptr<const ThemeData> themeData, std::shared_ptr<const Theme> initialTheme = nullptr)
      : themeData_(std::move(themeData)), initialTheme_(std::move(initialTheme)) {}
  ~ThemeManager() override;

  static ThemeManager* Instance() { return instance_; }
  static const std::shared_ptr<const Theme>& ActiveTheme() { return active_; }
  const ThemeData& Themes() const { return *themeData_; }

  // Makes the theme active and applies it to every Themeable of the loaded scenes, inactive ones
  // included.
  void ChangeTheme(std::shared_ptr<const Theme> theme);

  // Applies the active theme to one themeable. A lookup the theme cannot answer is logged naming the
  // component's node and the theme; the themeable keeps its look. Returns false then.
  static bool ApplyTheme(Themeable& themeable);
  // Colour and font of the active theme (std::logic_error while none is active; lookup errors as in
  // Theme).
  static glm::vec4 GetColor(ColorStyle style);
  static const FontTheme& GetFont(TypographyStyle style);

 protected:
  void Awake() override;

 private:
  static ThemeManager* instance_;
  static std::shared_ptr<const Theme> active_;
  std::shared_ptr<const ThemeData> themeData_;
  std::shared_ptr<const Theme> initialTheme_;
};

}  // namespace BW::Screen
