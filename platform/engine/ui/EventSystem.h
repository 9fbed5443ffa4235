#pragma once
// Routes the primary pointer to the UI first and to the world second, and keyboard text to the
// focused input field (each scene that shows a canvas keeps its own, see InputField::FocusedIn).
//
// Each frame the app feeds the pointer (Process). A press over a UI graphic goes to that graphic's
// handlers; a press anywhere else is offered to the world through the World* signals. The whole
// gesture stays with whoever took its press: a finger that goes down on a button and slides off
// never reaches the world. Raycasts walk canvases from the highest sorting order down and, within
// a canvas, from the last-drawn graphic back; canvas groups with blocksRaycasts off are skipped.

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/input/Input.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;
class InputField;
class Node;

class EventSystem {
 public:
  // The pointer for one frame: where it is and what it did.
  struct PointerSample {
    glm::vec2 position{0};
    bool pressed = false;   // went down this frame
    bool held = false;      // down now
    bool released = false;  // went up this frame
    bool canceled = false;  // with released: taken away (focus lost), not lifted
  };

  // Distance in pixels a press must travel before it becomes a drag.
  float dragThreshold = 10;

  // The topmost graphic that takes the pointer at `screen`, or nullptr.
  Graphic* Raycast(glm::vec2 screen) const;
  // Every graphic that takes the pointer at `screen`, topmost first.
  std::vector<Graphic*> RaycastAll(glm::vec2 screen) const;
  // True when a UI graphic takes the pointer at `screen`.
  bool IsPointerOverUI(glm::vec2 screen) const { return Raycast(screen) != nullptr; }
  // The same for the position of the last processed pointer (false before any).
  bool IsPointerOverUI() const;

  // Routes one frame of the primary pointer.
  void Process(const PointerSample& pointer);
  // A wheel turn at `screen`: to the nearest scroll handler at or above what is under it; none
  // there, to the world.
  void Scroll(glm::vec2 screen, glm::vec2 notches);
  // Reads the frame's first touch, typed text and Backspace from `input` and routes them.
  void Process(const Input& input);

  // Typed text and Backspace for the focused input field (none: dropped).
  void TypeText(std::string_view utf8);
  void Backspace();

  // The control the player selected last: the selectable a press landed on, until a press lands
  // on something that is not one (or on nothing). nullptr when none, or once it is freed.
  Node* CurrentSelected() const { return selected_.Get(); }

  // Pointer events nothing in the UI took.
  Signal<const PointerEventData&> WorldPointerDown;
  Signal<const PointerEventData&> WorldPointerMoved;
  Signal<const PointerEventData&> WorldPointerUp;
  Signal<const PointerEventData&> WorldScrolled;

 private:
  enum class Owner { None, Ui, World };

  // The focused fields of the scenes the active canvases belong to.
  static std::vector<InputField*> FocusedFields();
  void Down(glm::vec2 position);
  void Move(glm::vec2 position);
  void Up(glm::vec2 position, bool canceled);

  PointerEventData event_;
  Owner owner_ = Owner::None;
  Ref<Node> pressNode_;   // node that took the down
  Ref<Node> clickNode_;   // node that would take the click
  Ref<Node> dragNode_;    // node that took the drag
  Ref<Node> selected_;
  std::optional<glm::vec2> last_;
  bool held_ = false;
};

}  // namespace engine
