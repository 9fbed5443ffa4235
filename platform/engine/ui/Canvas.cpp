#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
glm::vec2 g_screen{1080, 1920};
std::vector<Canvas*> g_active;

const Canvas* ParentCanvas(const Node& node) {
  const Node* parent = node.Parent();
  return parent ? parent->GetComponentInParent<Canvas>() : nullptr;
}
}  // namespace

void Canvas::SetScreenSize(glm::vec2 pixels) { g_screen = glm::max(pixels, glm::vec2(1)); }
glm::vec2 Canvas::ScreenSize() { return g_screen; }
const std::vector<Canvas*>& Canvas::Active() { return g_active; }

std::vector<const Canvas*> Canvas::SortingLayers() {
  std::vector<const Canvas*> layers;
  for (const Canvas* c : g_active)
    if (&c->SortingCanvas() == c && c->IsActiveAndEnabled()) layers.push_back(c);
  // Stable: of equal orders, the one enabled first stays first (drawn below).
  std::stable_sort(layers.begin(), layers.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return layers;
}

bool Canvas::IsRootCanvas() const { return ParentCanvas(GetNode()) == nullptr; }

const Canvas& Canvas::SortingCanvas() const {
  const Canvas* c = this;
  while (!c->overrideSorting) {
    const Canvas* parent = ParentCanvas(c->GetNode());
    if (!parent) break;
    c = parent;
  }
  return *c;
}

float Canvas::ScaleFactor() const {
  const Canvas* root = this;
  while (const Canvas* parent = ParentCanvas(root->GetNode())) root = parent;
  const auto* scaler = root->GetNode().GetComponent<CanvasScaler>();
  return scaler ? scaler->ScaleFactorFor(g_screen) : 1.0f;
}

Rect Canvas::PixelRect() const { return IsRootCanvas() ? Rect{0, 0, g_screen.x, g_screen.y} : rect_->WorldRect(); }

void Canvas::Awake() {
  rect_ = GetNode().GetComponent<RectTransform>();
  if (!rect_) rect_ = &GetNode().AddComponent<RectTransform>();
  UpdateLayout();
}

void Canvas::UpdateLayout() {
  if (IsRootCanvas()) {
    const float scale = ScaleFactor();
    Node& node = GetNode();
    rect_->SetPivot({0.5f, 0.5f});
    rect_->SetSizeDelta(g_screen / scale);
    rect_->SetAnchoredPosition(g_screen * 0.5f);
    node.SetLocalScale({scale, scale, 1});
  }
  rect_->Refresh();
}

void Canvas::OnEnable() { g_active.push_back(this); }
void Canvas::OnDisable() { std::erase(g_active, this); }

void Canvas::LateUpdate(const FrameTime&) {
  if (IsRootCanvas()) UpdateLayout();
}

}  // namespace engine
