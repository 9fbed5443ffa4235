#pragma once
// A headless UI for tests: a loop, a scene and a 1080 x 1920 root canvas at scale 1, with helpers
// to add panels in canvas units.

#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::testing {

struct UiTestScene {
  FrameLoop loop;
  Scene scene;
  Node* canvasNode = nullptr;
  Canvas* canvas = nullptr;

  UiTestScene() {
    scene.Attach(loop);
    Canvas::SetScreenSize({1080, 1920});
    canvas = &AddCanvas("Canvas", 0);
    canvasNode = &canvas->GetNode();
  }

  Canvas& AddCanvas(std::string name, int order) {
    Node& node = scene.CreateNode(std::move(name));
    node.AddComponent<CanvasScaler>();
    Canvas& c = node.AddComponent<Canvas>();
    c.sortingOrder = order;
    return c;
  }

  // A panel at `center` (canvas units from the parent's centre) of `size`, anchored at the centre.
  static RectTransform& Panel(Scene& scene, Node& parent, std::string name, glm::vec2 center, glm::vec2 size) {
    Node& node = scene.CreateNode(std::move(name), &parent);
    auto& rect = node.AddComponent<RectTransform>();
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(center);
    return rect;
  }
  RectTransform& Panel(Node& parent, std::string name, glm::vec2 center, glm::vec2 size) {
    return Panel(scene, parent, std::move(name), center, size);
  }
  Image& ImagePanel(Node& parent, std::string name, glm::vec2 center, glm::vec2 size) {
    return Panel(parent, std::move(name), center, size).GetNode().AddComponent<Image>();
  }
  void Step(double dt = 1.0 / 60.0) { loop.Step(dt); }
};

}  // namespace engine::testing
