#pragma once
// Pointer events for UI components. The EventSystem sends each event to the first node, from the
// hit graphic's node upward, with an active and enabled component implementing the handler, and
// there to every such component.

#include <glm/vec2.hpp>

namespace engine {

class Node;

struct PointerEventData {
  glm::vec2 position{0};       // screen pixels, origin bottom-left
  glm::vec2 pressPosition{0};  // where the press began
  glm::vec2 delta{0};          // movement since the last event
  glm::vec2 scrollDelta{0};    // a scroll event: the wheel's turn in notches, y up
  Node* pressed = nullptr;     // node that took the press (click handler), if any
  Node* dragged = nullptr;     // node that took the drag, if any
  bool dragging = false;
  bool canceled = false;       // an up that was a cancel (focus lost), not a lift
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& event) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& event) = 0;
};

// A press and release on the same handler, without a drag in between.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& event) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& event) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& event) = 0;
};

// The mouse wheel turned over the handler.
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& event) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& event) = 0;
};

}  // namespace engine
