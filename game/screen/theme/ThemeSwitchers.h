#pragma once
// The components that restyle one thing each from the active theme. Their targets are set when the
// node is built; a target left unset is looked up on the switcher's own node.

#include <memory>
#include <vector>

#include "screen/theme/Themeable.h"

namespace engine {
class Graphic;
class MeshRenderer;
class Text;
class TrailRenderer;
}  // namespace engine

namespace BW::Screen {

// A UI graphic in a palette colour; an opacity below 1 replaces the colour's own alpha.
class ThemeGraphic final : public Themeable {
 public:
  engine::Graphic* GraphicComponent = nullptr;
  float Opacity = 1;

  explicit ThemeGraphic(ColorStyle style = ColorStyle::Text, float opacity = 1) : Opacity(opacity), colorStyle_(style) {}
  ColorStyle GetColorStyle() const { return colorStyle_; }
  // Re-applies only when the style changes.
  void SetColorStyle(ColorStyle style);
  float Opaque() const { return Opacity; }
  void ApplyTheme(const Theme& theme) override;

 private:
  ColorStyle colorStyle_;
};

// The flat sprite on this node (its mesh renderer's own material) in a palette colour.
class ThemeSpriteRenderer final : public Themeable {
 public:
  explicit ThemeSpriteRenderer(ColorStyle style = ColorStyle::Text, float opacity = 1)
      : colorStyle_(style), opacity_(opacity) {}
  ColorStyle GetColorStyle() const { return colorStyle_; }
  // Always re-applies.
  void SetColorStyle(ColorStyle style);
  float Opacity() const { return opacity_; }
  // Clamped to [0, 1]; re-applies.
  void SetOpacity(float opacity);
  void ApplyTheme(const Theme& theme) override;

 private:
  ColorStyle colorStyle_;
  float opacity_;
};

// A text's outline effect in a palette colour.
class EffectColorThemeSwitcher final : public Themeable {
 public:
  engine::Text* Effect = nullptr;
  ColorStyle colorStyle = ColorStyle::Text;
  void ApplyTheme(const Theme& theme) override;
};

// A mesh renderer's material from the theme's materials.
class MaterialThemeSwitcher final : public Themeable {
 public:
  engine::MeshRenderer* meshRenderer = nullptr;
  MaterialStyle style = MaterialStyle::Wall;
  void ApplyTheme(const Theme& theme) override;
};

// Several renderers (the parts of one object) given the theme's materials of `styles`, in order.
// Nothing changes when one of the styles is not in the theme.
class MultiMaterialsThemeSwitcher final : public Themeable {
 public:
  std::vector<engine::MeshRenderer*> meshRenderers;
  std::vector<MaterialStyle> styles;
  void ApplyTheme(const Theme& theme) override;
  const std::vector<std::shared_ptr<engine::Material>>& Materials() const { return materials_; }

 private:
  std::vector<std::shared_ptr<engine::Material>> materials_;
};

// A trail's material from the theme's materials.
class TrailThemeMaterial final : public Themeable {
 public:
  engine::TrailRenderer* trail = nullptr;
  MaterialStyle style = MaterialStyle::Background;
  void ApplyTheme(const Theme& theme) override;
};

// A text's font material from a font theme; font, size, spacing and colour stay as they are. Also
// re-applies whenever it is enabled.
class FontThemeSwitcher final : public Themeable {
 public:
  engine::Text* text = nullptr;
  TypographyStyle typographyStyle = TypographyStyle::Default;
  void ApplyTheme(const Theme& theme) override;

 protected:
  void OnEnable() override;
};

}  // namespace BW::Screen
