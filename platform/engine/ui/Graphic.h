#pragma once
// Base of everything the UI draws: a colour, whether it catches the pointer, and where it is
// clipped. The renderer reads graphics as data (engine/ui/UiCollector.h turns them into draw
// commands); nothing here draws.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class CanvasGroup;
class IMaterialModifier;
class Image;
class Mask;
class RectMask;
class RectTransform;
class Text;

class Graphic : public Component {
 public:
  // What kind of graphic this is, so the frame path needs no casts.
  enum class Kind { Other, Image, Text };

  Graphic() = default;
  Kind GetKind() const { return kind_; }
  const Image* AsImage() const;
  const Text* AsText() const;

  glm::vec4 color{1, 1, 1, 1};
  // Drawn with this material; none: the UI's default.
  std::shared_ptr<Material> material;
  // Catches the pointer (and so counts for "pointer over UI").
  bool raycastTarget = true;

  RectTransform& GetRectTransform() const { return *rect_; }
  // The nearest canvas on or above this node; nullptr outside a canvas.
  Canvas* GetCanvas() const;
  // Alpha of the colour times the canvas groups above.
  float EffectiveAlpha() const;
  // Screen rectangle that clips this graphic (RectMask ancestors), none when unclipped.
  std::optional<Rect> ClipRect() const;
  // The masks that clip this graphic to their shapes, outermost first (the stencil's nesting).
  std::vector<const Mask*> StencilMasks() const;
  // The rect masks above this graphic with their rects, nearest first. An upright one is all of
  // ClipRect(); a turned one also clips through the stencil.
  const std::vector<std::pair<const RectMask*, const RectTransform*>>& ClipMasks() const { return Around().masks; }
  // Set by scroll views for graphics wholly outside their viewport: not drawn, not hit.
  bool IsCulled() const { return culled_; }
  void SetCulled(bool culled) { culled_ = culled; }

  // The material after every IMaterialModifier on this node had its say; what the UI draws with.
  std::shared_ptr<Material> MaterialForRendering() const;

  // True when a screen point hits this graphic: active, a raycast target, not culled, inside its
  // rectangle, its clip and the shapes of its masks, and no canvas group above stops raycasts.
  bool HitTest(glm::vec2 screen) const;

 protected:
  explicit Graphic(Kind kind) : kind_(kind) {}
  void Awake() override;
  bool HasRect() const { return rect_ != nullptr; }

 private:
  // What lies above the graphic (canvas groups, masks, modifiers on its node), found again only
  // after the canvas's tree changed shape.
  struct Surroundings {
    std::uint64_t version = 0;
    std::vector<const CanvasGroup*> groups;  // nearest first
    std::vector<std::pair<const RectMask*, const RectTransform*>> masks;
    std::vector<std::pair<const Component*, IMaterialModifier*>> modifiers;
    std::vector<const Mask*> stencils;  // nearest first
  };
  const Surroundings& Around() const;

  Kind kind_ = Kind::Other;
  RectTransform* rect_ = nullptr;
  bool culled_ = false;
  mutable Surroundings around_;
};

}  // namespace engine
