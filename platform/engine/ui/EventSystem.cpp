/*
 * Turns pointer samples into down, drag, up and click calls on UI handlers, or into world signals
 * when no graphic is hit. Down picks the owner of the gesture and remembers the nodes for press,
 * click and drag; Move and Up work from those, and a click also needs a fresh raycast at release.
 * The nodes are kept in Refs, which read as null once a node is freed. Wheel turns and typed text
 * take their own paths and leave the gesture state alone.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

// Nearest active handler of type H, from the node itself upward. Components already marked for
// destruction are passed over. `where` may be null and is written only on success.
template <class H>
H* FindHandler(Node* from, Node** where) {
  for (Node* n = from; n; n = n->Parent())
    for (const auto& c : n->Components())
      if (auto* h = dynamic_cast<H*>(c.get()); h && c->IsActiveAndEnabled() && !c->IsDestroyRequested()) {
        if (where) *where = n;
        return h;
      }
  return nullptr;
}

// Sends to every handler of type H on the first node, from `from` upward, that has one (a scroll
// view and its page snapper both hear the end of a drag). Returns that node.
template <class H, class F>
Node* Send(Node* from, F&& call) {
  Node* where = nullptr;
  if (!FindHandler<H>(from, &where)) return nullptr;
  // Collected as Refs before the first call, because a handler may destroy components on this
  // node; those freed meanwhile are skipped.
  std::vector<Ref<Component>> targets;
  for (const auto& c : where->Components())
    if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled() && !c->IsDestroyRequested())
      targets.push_back(c->template GetRef<Component>());
  for (auto& ref : targets)
    if (Component* c = ref.Get()) call(*dynamic_cast<H*>(c));
  return where;
}

template <class H>
Node* HandlerNode(Node* from) {
  Node* where = nullptr;
  FindHandler<H>(from, &where);
  return where;
}

}  // namespace

// Several canvases can share a scene, so scenes are gathered without duplicates first; otherwise
// one field would receive the same text twice.
std::vector<InputField*> EventSystem::FocusedFields() {
  std::vector<Scene*> scenes;
  for (const Canvas* canvas : Canvas::Active())
    if (std::find(scenes.begin(), scenes.end(), &canvas->GetScene()) == scenes.end()) scenes.push_back(&canvas->GetScene());
  std::vector<InputField*> fields;
  for (Scene* scene : scenes)
    if (InputField* field = InputField::FocusedIn(*scene)) fields.push_back(field);
  return fields;
}

std::vector<Graphic*> EventSystem::RaycastAll(glm::vec2 screen) const {
  std::vector<Graphic*> hits;
  // Topmost layer first: the drawing order backwards.
  const auto layers = Canvas::SortingLayers();
  for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
    const auto& drawables = (*layer)->Drawables();
    for (auto it = drawables.rbegin(); it != drawables.rend(); ++it)
      if (it->graphic && it->graphic->HitTest(screen)) hits.push_back(it->graphic);
  }
  return hits;
}

Graphic* EventSystem::Raycast(glm::vec2 screen) const {
  const auto hits = RaycastAll(screen);
  return hits.empty() ? nullptr : hits.front();
}

bool EventSystem::IsPointerOverUI() const { return last_ && IsPointerOverUI(*last_); }

// The order lets one sample carry a press and a release, or a last move and a release. Down sets
// `held_` and the event position, so a press does not also count as a move. A second press during
// a gesture is ignored.
void EventSystem::Process(const PointerSample& pointer) {
  if (pointer.pressed && !held_) Down(pointer.position);
  if ((pointer.held || pointer.released) && held_ && pointer.position != event_.position) Move(pointer.position);
  if (pointer.released && held_) Up(pointer.position, pointer.canceled);
  last_ = pointer.position;
}

void EventSystem::Process(const Input& input) {
  PointerSample sample;
  if (const auto touch = input.FirstTouch()) {
    sample.position = touch->position;
    sample.pressed = touch->phase == TouchPhase::Began;
    sample.released = touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled;
    sample.canceled = touch->phase == TouchPhase::Canceled;
    sample.held = !sample.released;
  } else {
    sample.position = input.MousePosition();
    // With no touch left, a gesture still open is ended here, so it cannot stay held when no end
    // phase was seen.
    sample.released = held_;
  }
  Process(sample);
  if (input.MouseScrollDelta() != glm::vec2(0)) Scroll(input.MousePosition(), input.MouseScrollDelta());
  if (!input.TypedText().empty()) TypeText(input.TypedText());
  if (input.GetKeyDown(KeyCode::Backspace)) Backspace();
}

void EventSystem::Down(glm::vec2 position) {
  held_ = true;
  // Starts from a blank event so that nothing of the last gesture, such as dragging or canceled,
  // carries over.
  event_ = PointerEventData{};
  event_.position = event_.pressPosition = position;
  Graphic* hit = Raycast(position);
  Selectable* selectable = hit ? hit->GetNode().GetComponentInParent<Selectable>() : nullptr;
  // A press on a child, such as a label, selects the control above it. A control that is not
  // interactable clears the selection instead.
  selected_ = selectable && selectable->IsInteractable() ? selectable->GetNode().GetRef() : Ref<Node>{};
  if (!hit) {
    owner_ = Owner::World;
    for (InputField* focused : FocusedFields()) focused->DeactivateInputField();
    WorldPointerDown(event_);
    return;
  }
  owner_ = Owner::Ui;
  Node* node = &hit->GetNode();
  Node* clickNode = HandlerNode<IPointerClickHandler>(node);
  clickNode_ = clickNode ? clickNode->GetRef() : Ref<Node>{};
  event_.pressed = clickNode;
  Node* dragNode = HandlerNode<IBeginDragHandler>(node);
  // A node that handles the start of a drag wins, even over a nearer one that handles only the
  // drag itself.
  if (!dragNode) dragNode = HandlerNode<IDragHandler>(node);
  dragNode_ = dragNode ? dragNode->GetRef() : Ref<Node>{};
  // A press anywhere but on the focused field takes the focus away.
  for (InputField* focused : FocusedFields())
    if (!node->IsChildOf(focused->GetNode())) focused->DeactivateInputField();
  Node* downNode = HandlerNode<IPointerDownHandler>(node);
  // Stored before the handlers run, so the press node is already known whatever they do to the
  // tree.
  pressNode_ = downNode ? downNode->GetRef() : Ref<Node>{};
  Send<IPointerDownHandler>(node, [this](IPointerDownHandler& h) { h.OnPointerDown(event_); });
}

void EventSystem::Move(glm::vec2 position) {
  // Must be taken before the position is overwritten. It is the step since the last sample, not
  // since the press.
  event_.delta = position - event_.position;
  event_.position = position;
  if (owner_ == Owner::World) {
    WorldPointerMoved(event_);
    return;
  }
  if (owner_ != Owner::Ui) return;
  Node* dragNode = dragNode_.Get();
  // Measured from the press point, so slow movement adds up: at a threshold of 10, samples 6 and
  // then 12 pixels away start the drag on the second.
  if (!event_.dragging && dragNode && glm::length(position - event_.pressPosition) >= dragThreshold) {
    event_.dragging = true;
    event_.dragged = dragNode;
    // A drag ends the press: the button under the finger is released and will not click.
    if (Node* press = pressNode_.Get())
      Send<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(event_); });
    // Forgetting both nodes keeps Up from sending a second pointer up or a click after a drag.
    pressNode_ = {};
    clickNode_ = {};
    event_.pressed = nullptr;
    Send<IBeginDragHandler>(dragNode, [this](IBeginDragHandler& h) { h.OnBeginDrag(event_); });
  }
  // Also runs in the frame the drag begins, so its first delta is delivered. The Ref is read again
  // since the begin handler may have freed the node.
  if (event_.dragging)
    if (Node* d = dragNode_.Get()) Send<IDragHandler>(d, [this](IDragHandler& h) { h.OnDrag(event_); });
}

void EventSystem::Up(glm::vec2 position, bool canceled) {
  held_ = false;
  event_.position = position;
  event_.canceled = canceled;
  // Owner and `held_` are reset before any handler runs, so handlers already see the gesture as
  // closed.
  const Owner owner = std::exchange(owner_, Owner::None);
  if (owner == Owner::World) {
    WorldPointerUp(event_);
    return;
  }
  if (Node* press = pressNode_.Get())
    Send<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(event_); });
  if (Node* click = clickNode_.Get()) {
    Graphic* hit = Raycast(position);
    Node* under = hit ? HandlerNode<IPointerClickHandler>(&hit->GetNode()) : nullptr;
    // The release must resolve to the same click node as the press; sliding between two children
    // of one button still clicks.
    if (under == click) Send<IPointerClickHandler>(click, [this](IPointerClickHandler& h) { h.OnPointerClick(event_); });
  }
  // Reached after a canceled gesture too, so a started drag gets its end; handlers can tell by
  // `event_.canceled`.
  if (event_.dragging)
    if (Node* d = dragNode_.Get()) Send<IEndDragHandler>(d, [this](IEndDragHandler& h) { h.OnEndDrag(event_); });
  pressNode_ = {};
  clickNode_ = {};
  dragNode_ = {};
}

void EventSystem::Scroll(glm::vec2 screen, glm::vec2 notches) {
  // A separate event, so a wheel turn during a press leaves the delta and position of the gesture
  // intact.
  PointerEventData scroll;
  scroll.position = scroll.pressPosition = screen;
  scroll.scrollDelta = notches;
  Graphic* hit = Raycast(screen);
  if (!hit) {
    WorldScrolled(scroll);
    return;
  }
  // Over the UI a turn that nothing there scrolls is still the UI's.
  Send<IScrollHandler>(&hit->GetNode(), [&](IScrollHandler& h) { h.OnScroll(scroll); });
}

void EventSystem::TypeText(std::string_view utf8) {
  for (InputField* field : FocusedFields()) field->Type(utf8);
}

void EventSystem::Backspace() {
  for (InputField* field : FocusedFields()) field->Backspace();
}

}  // namespace engine
