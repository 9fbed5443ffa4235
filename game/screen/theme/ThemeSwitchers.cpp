/*
 * Each switcher looks up its colour, material or font in the theme and writes it to one kind of
 * target. The theme is queried before the target is touched, so a lookup that throws leaves the
 * old look in place. Setters go through ThemeManager::ApplyTheme instead of the member function,
 * so failures are logged there and not thrown at the caller.
 */
#include "screen/theme/ThemeSwitchers.h"

#include <algorithm>
#include <stdexcept>

#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Node.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "screen/theme/ThemeManager.h"

namespace BW::Screen {
namespace {

// An explicitly set target wins over the one on the owner's node. With neither, the exception
// reaches ThemeManager::ApplyTheme, which logs it with the node's name.
template <class T>
T& Target(T* set, const engine::Component& owner, const char* what) {
  if (set) return *set;
  if (T* own = owner.GetNode().GetComponent<T>()) return *own;
  throw std::invalid_argument(std::string("no ") + what + " to restyle");
}

}  // namespace

void ThemeGraphic::SetColorStyle(ColorStyle style) {
  if (style == colorStyle_) return;
  colorStyle_ = style;
  ThemeManager::ApplyTheme(*this);
}

void ThemeGraphic::ApplyTheme(const Theme& theme) {
  glm::vec4 color = theme.Palette().GetColor(colorStyle_);
  // Opacity replaces the alpha and does not multiply it: a palette alpha of 0.8 with opacity 0.5
  // gives 0.5, not 0.4. At 1 the palette's alpha stays.
  if (Opacity < 1) color.a = Opacity;
  Target(GraphicComponent, *this, "graphic").color = color;
}

void ThemeSpriteRenderer::SetColorStyle(ColorStyle style) {
  colorStyle_ = style;
  ThemeManager::ApplyTheme(*this);
}

void ThemeSpriteRenderer::SetOpacity(float opacity) {
  opacity_ = std::clamp(opacity, 0.0f, 1.0f);
  ThemeManager::ApplyTheme(*this);
}

void ThemeSpriteRenderer::ApplyTheme(const Theme& theme) {
  glm::vec4 color = theme.Palette().GetColor(colorStyle_);
  // The colour is fetched anew on each call, so going back to opacity 1 restores the palette's
  // alpha.
  if (opacity_ < 1) color.a = opacity_;
  Target<engine::MeshRenderer>(nullptr, *this, "sprite renderer").OwnMaterial().color = color;
}

void EffectColorThemeSwitcher::ApplyTheme(const Theme& theme) {
  const glm::vec4 color = theme.Palette().GetColor(colorStyle);
  Target(Effect, *this, "text effect").outlineColor = color;
}

void MaterialThemeSwitcher::ApplyTheme(const Theme& theme) {
  const auto& material = theme.GetMaterialPalette().GetMaterial(style);
  Target(meshRenderer, *this, "mesh renderer").SetMaterial(material);
}

void MultiMaterialsThemeSwitcher::ApplyTheme(const Theme& theme) {
  // Collected in a local list first, since a lookup may throw halfway; the renderers and the
  // stored materials then stay as they were.
  std::vector<std::shared_ptr<engine::Material>> next;
  for (MaterialStyle s : styles) next.push_back(theme.GetMaterialPalette().GetMaterial(s));
  materials_ = std::move(next);
  // Pairs by index up to the shorter list: three renderers with two styles change only the first
  // two. Null renderers are skipped but keep their index.
  for (std::size_t i = 0; i < meshRenderers.size() && i < materials_.size(); ++i)
    if (meshRenderers[i]) meshRenderers[i]->SetMaterial(materials_[i]);
}

void TrailThemeMaterial::ApplyTheme(const Theme& theme) {
  const auto& material = theme.GetMaterialPalette().GetMaterial(style);
  Target(trail, *this, "trail").GetTrail().SetMaterial(material);
}

void FontThemeSwitcher::ApplyTheme(const Theme& theme) {
  const FontTheme& font = theme.ThemeTypography().GetFont(typographyStyle);
  Target(text, *this, "text").material = font.material;
}

void FontThemeSwitcher::OnEnable() { ThemeManager::ApplyTheme(*this); }

}  // namespace BW::Screen
