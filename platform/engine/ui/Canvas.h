#pragma once
// A screen-space overlay canvas: the root of a UI tree, drawn over the world in sorting order.
//
// The canvas's node is sized to the screen divided by the scale factor (from a CanvasScaler on the
// same node, else 1) and scaled back up, so its world space is screen pixels with the origin at the
// bottom-left. A canvas below another canvas draws with its parent unless overrideSorting is set
// (set it before the canvas is enabled). Each LateUpdate a root canvas follows the screen's size;
// its tree is re-placed only when that size or the scale changed.
//
// Each sorting layer keeps its drawables (graphics and UI particle emitters) in drawing order,
// rebuilt only after the tree under the root canvas changed shape (nodes or components added,
// removed, moved), so drawing and raycasts never search the tree per frame.
//
// The enabled canvases and the screen size are kept per frame loop (the loop of the canvas's
// scene, else the current one): the static calls answer for the current loop. The app shell sets
// the screen size from the window each frame.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class CanvasScaler;
class Graphic;
class ParticleEmitter;
class RectTransform;

class Canvas : public Component {
 public:
  // One thing the layer draws: a graphic, or the particles of an emitter.
  struct Drawable {
    Graphic* graphic = nullptr;
    ParticleEmitter* particles = nullptr;
  };

  int sortingOrder = 0;
  // A nested canvas with this set sorts by its own order; otherwise it belongs to its parent's.
  bool overrideSorting = false;

  // The screen the canvases of the current loop (or of `loop`) fill, in pixels.
  static void SetScreenSize(glm::vec2 pixels);
  static void SetScreenSize(FrameLoop& loop, glm::vec2 pixels);
  static glm::vec2 ScreenSize();

  bool IsRootCanvas() const;
  // The root canvas this one draws with (itself when root or overriding).
  const Canvas& SortingCanvas() const;
  int EffectiveSortingOrder() const { return SortingCanvas().sortingOrder; }
  float ScaleFactor() const;
  // The canvas in screen pixels.
  Rect PixelRect() const;
  RectTransform& GetRectTransform() const { return *rect_; }
  // The outermost canvas above (itself when root).
  Canvas& RootCanvas();
  const Canvas& RootCanvas() const;

  // What this sorting layer draws, in drawing order, inactive ones included (callers check);
  // nested canvases that sort on their own are left to their own layer.
  const std::vector<Drawable>& Drawables() const;
  // Called by the UI when the tree under this canvas changed shape.
  void MarkStructureChanged();
  // Counts shape changes under the root canvas; caches compare against it.
  std::uint64_t StructureVersion() const { return RootCanvas().structureVersion_; }

  // Sizes the root rect to the screen and re-places the tree now.
  void UpdateLayout();

  // Enabled canvases of the current loop in the order they were enabled.
  static const std::vector<Canvas*>& Active();
  // The enabled canvases that sort on their own (roots and overriding ones) in drawing order:
  // lowest sortingOrder first, equal orders in the order they were enabled. Raycasts walk it back.
  static std::vector<const Canvas*> SortingLayers();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnParentChanged() override;
  void OnComponentsChanged() override;
  void LateUpdate(const FrameTime& time) override;

 private:
  glm::vec2 Screen() const;
  void ForgetCanvasBelow();
  void CollectDrawables(const Node& node) const;

  RectTransform* rect_ = nullptr;
  CanvasScaler* scaler_ = nullptr;
  std::weak_ptr<std::vector<Canvas*>> enabledIn_;  // the list of the loop it joined
  glm::vec2 laidOutFor_{-1};  // screen size and scale of the last layout
  float laidOutScale_ = -1;
  std::uint64_t structureVersion_ = 1;
  mutable std::uint64_t drawablesVersion_ = 0;
  mutable std::vector<Drawable> drawables_;
};

}  // namespace engine
