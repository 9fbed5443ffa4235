#pragma once
// A screen-space overlay canvas: the root of a UI tree, drawn over the world in sorting order.
//
// The canvas's node is sized to the screen divided by the scale factor (from a CanvasScaler on the
// same node, else 1) and scaled back up, so its world space is screen pixels with the origin at the
// bottom-left. A canvas below another canvas draws with its parent unless overrideSorting is set.
// Each LateUpdate the canvas re-places its rect tree and runs its layout groups.
//
// The screen size is shared by every canvas; the app shell sets it from the window each frame.

#include <vector>

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform;

class Canvas : public Component {
 public:
  int sortingOrder = 0;
  // A nested canvas with this set sorts by its own order; otherwise it belongs to its parent's.
  bool overrideSorting = false;

  // The screen all canvases fill, in pixels.
  static void SetScreenSize(glm::vec2 pixels);
  static glm::vec2 ScreenSize();

  bool IsRootCanvas() const;
  // The root canvas this one draws with (itself when root or overriding).
  const Canvas& SortingCanvas() const;
  int EffectiveSortingOrder() const { return SortingCanvas().sortingOrder; }
  float ScaleFactor() const;
  // The canvas in screen pixels.
  Rect PixelRect() const;
  RectTransform& GetRectTransform() const { return *rect_; }

  // Sizes the root rect to the screen and re-places the tree now.
  void UpdateLayout();

  // Enabled canvases in the order they were enabled.
  static const std::vector<Canvas*>& Active();
  // The enabled canvases that sort on their own (roots and overriding ones) in drawing order:
  // lowest sortingOrder first, equal orders in the order they were enabled. Raycasts walk it back.
  static std::vector<const Canvas*> SortingLayers();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate(const FrameTime& time) override;

 private:
  RectTransform* rect_ = nullptr;
};

}  // namespace engine
