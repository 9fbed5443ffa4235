/*
 * Keeps UI canvases fitted to the screen and lists what each sorting layer draws. The screen size
 * and the list of enabled canvases are held as extensions of the frame loop, so canvases of one
 * loop share them. Awake finds the rect and scaler and does the first layout, and LateUpdate
 * repeats it on a root canvas when needed. Shape changes raise a counter on the root canvas, and
 * Drawables compares its cached list with that counter to decide on a rebuild.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Used when there is no loop, and as a loop's screen size until SetScreenSize is called for it.
constexpr glm::vec2 kAssumedScreen{1080, 1920};

// The screen the canvases of one loop fill.
struct LoopScreen {
  glm::vec2 pixels = kAssumedScreen;
};

glm::vec2 ScreenOf(FrameLoop* loop) { return loop ? loop->Extension<LoopScreen>()->pixels : kAssumedScreen; }

// The enabled canvases of one loop, in the order they were enabled.
struct EnabledCanvases {
  // Held by shared_ptr so that a canvas can keep a weak_ptr to the list and tell in OnDisable
  // whether it still exists.
  std::shared_ptr<std::vector<Canvas*>> list = std::make_shared<std::vector<Canvas*>>();
};

const Canvas* ParentCanvas(const Node& node) {
  // Starting the search at the parent node leaves out a canvas on this node.
  const Node* parent = node.Parent();
  return parent ? parent->GetComponentInParent<Canvas>() : nullptr;
}
}  // namespace

void Canvas::SetScreenSize(glm::vec2 pixels) {
  if (FrameLoop* loop = FrameLoop::Current()) SetScreenSize(*loop, pixels);
}
void Canvas::SetScreenSize(FrameLoop& loop, glm::vec2 pixels) {
  // At least one pixel each way, so a window reported as 0 x 0 still gives a size that scaling can
  // work with.
  loop.Extension<LoopScreen>()->pixels = glm::max(pixels, glm::vec2(1));
}
glm::vec2 Canvas::ScreenSize() { return ScreenOf(FrameLoop::Current()); }

glm::vec2 Canvas::Screen() const { return ScreenOf(GetScene().Loop() ? GetScene().Loop() : FrameLoop::Current()); }
const std::vector<Canvas*>& Canvas::Active() {
  // Gives the returned reference something to refer to when there is no current loop.
  static const std::vector<Canvas*> none;
  FrameLoop* loop = FrameLoop::Current();
  return loop ? *loop->Extension<EnabledCanvases>()->list : none;
}

std::vector<const Canvas*> Canvas::SortingLayers() {
  std::vector<const Canvas*> layers;
  for (const Canvas* c : Active())
    if (&c->SortingCanvas() == c && c->IsActiveAndEnabled()) layers.push_back(c);
  // Stable: of equal orders, the one enabled first stays first (drawn below).
  std::stable_sort(layers.begin(), layers.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return layers;
}

bool Canvas::IsRootCanvas() const { return ParentCanvas(GetNode()) == nullptr; }

Canvas& Canvas::RootCanvas() {
  Canvas* root = this;
  while (const Canvas* parent = ParentCanvas(root->GetNode())) root = const_cast<Canvas*>(parent);
  return *root;
}

const Canvas& Canvas::RootCanvas() const { return const_cast<Canvas*>(this)->RootCanvas(); }

const Canvas& Canvas::SortingCanvas() const {
  const Canvas* c = this;
  // The climb stops at the nearest overriding canvas, so a plain canvas below an overriding one
  // sorts with that one and not with the root.
  while (!c->overrideSorting) {
    const Canvas* parent = ParentCanvas(c->GetNode());
    if (!parent) break;
    c = parent;
  }
  return *c;
}

float Canvas::ScaleFactor() const {
  const Canvas& root = RootCanvas();
  // The root's scaler decides for the whole tree; one beside a nested canvas is not consulted.
  return root.scaler_ ? root.scaler_->ScaleFactorFor(Screen()) : 1.0f;
}

Rect Canvas::PixelRect() const {
  const glm::vec2 screen = Screen();
  return IsRootCanvas() ? Rect{0, 0, screen.x, screen.y} : rect_->WorldRect();
}

void Canvas::Awake() {
  rect_ = GetNode().GetComponent<RectTransform>();
  if (!rect_) rect_ = &GetNode().AddComponent<RectTransform>();
  scaler_ = GetNode().GetComponent<CanvasScaler>();
  // Rects below may remember a canvas further up, while this one is now nearer.
  ForgetCanvasBelow();
  UpdateLayout();
}

void Canvas::OnComponentsChanged() { scaler_ = GetNode().GetComponent<CanvasScaler>(); }

void Canvas::ForgetCanvasBelow() {
  for (RectTransform* rect : GetNode().GetComponentsInChildren<RectTransform>(true)) rect->ForgetCanvas();
}

void Canvas::UpdateLayout() {
  if (IsRootCanvas()) {
    const glm::vec2 screen = Screen();
    const float scale = ScaleFactor();
    Node& node = GetNode();
    // With a 1080 x 1920 screen and scale 2, the rect is 540 x 960, its centre sits at (540, 960),
    // and the node's scale of 2 makes it cover the screen exactly.
    rect_->SetPivot({0.5f, 0.5f});
    rect_->SetSizeDelta(screen / scale);
    rect_->SetAnchoredPosition(screen * 0.5f);
    if (node.LocalScale() != glm::vec3(scale, scale, 1)) node.SetLocalScale({scale, scale, 1});
    laidOutFor_ = screen;
    laidOutScale_ = scale;
  }
  rect_->Refresh();
}

void Canvas::MarkStructureChanged() { ++RootCanvas().structureVersion_; }

const std::vector<Canvas::Drawable>& Canvas::Drawables() const {
  const std::uint64_t version = StructureVersion();
  // The counter starts at 1 and the cached version at 0, so the first call builds the list. The
  // counter belongs to the root, so a change anywhere in the tree makes each layer in it rebuild
  // on its next call.
  if (drawablesVersion_ != version) {
    drawables_.clear();
    CollectDrawables(GetNode());
    drawablesVersion_ = version;
  }
  return drawables_;
}

void Canvas::CollectDrawables(const Node& node) const {
  // An overriding canvas ends the descent, as its whole subtree belongs to its own layer. This
  // pass comes before collecting, so a graphic listed ahead of that canvas on the same node is not
  // picked up. The test against this lets the starting canvas through.
  for (const auto& c : node.Components()) {
    if (auto* canvas = dynamic_cast<const Canvas*>(c.get()); canvas && canvas != this && canvas->overrideSorting) return;
  }
  for (const auto& c : node.Components()) {
    if (c->IsDestroyRequested()) continue;
    if (auto* g = dynamic_cast<Graphic*>(c.get())) drawables_.push_back({g, nullptr});
    else if (auto* p = dynamic_cast<ParticleEmitter*>(c.get())) drawables_.push_back({nullptr, p});
  }
  // Children come after their parent's own components, so they are drawn over them.
  for (const Node* child : node.Children()) CollectDrawables(*child);
}

void Canvas::OnEnable() {
  FrameLoop* loop = GetScene().Loop() ? GetScene().Loop() : FrameLoop::Current();
  if (loop) {
    auto list = loop->Extension<EnabledCanvases>()->list;
    list->push_back(this);
    // Remembered because the current loop may be a different one when the canvas is disabled.
    enabledIn_ = list;
  }
  MarkStructureChanged();
}

void Canvas::OnDisable() {
  if (auto list = enabledIn_.lock()) std::erase(*list, this);
  enabledIn_.reset();
  MarkStructureChanged();
}

void Canvas::OnDestroy() {
  // The rects below measured against this canvas.
  ForgetCanvasBelow();
  // A nested canvas has to raise the counter of the tree that remains, so it looks up the outer
  // canvas from the parent node.
  if (const Node* parent = GetNode().Parent())
    if (Canvas* outer = const_cast<Canvas*>(parent->GetComponentInParent<Canvas>())) outer->MarkStructureChanged();
}

void Canvas::OnParentChanged() {
  ForgetCanvasBelow();
  MarkStructureChanged();
}

void Canvas::LateUpdate(const FrameTime&) {
  if (!IsRootCanvas()) return;
  // Both are compared because the scaler can give a new scale while the screen size stays the
  // same.
  if (Screen() != laidOutFor_ || ScaleFactor() != laidOutScale_) UpdateLayout();
}

}  // namespace engine
