#pragma once
// Keyboard, mouse and touch state for one frame, fed by a front end's events.
//
// Call BeginFrame() once at the start of a frame, then Feed() the frame's events; queries then
// answer for this frame. Keys: "down" only on the frame the key went down (auto-repeat is ignored),
// "up" only on the frame it was released. Pointers: the mouse's buttons, the real touches, and the
// folded FirstTouch(): the earliest finger still down, or else the left mouse button, so a game
// reading "the first touch" sees one pointer whatever the device. Events one device made up from
// the other (SDL turns touches into mouse events and back) arrive marked synthetic and are dropped,
// so one finger is never counted twice.
//
// A touch that goes down and up within one frame still reports Began, and Ended on the next frame:
// a quick tap is never lost.
//
// Screen positions are pixels with the origin at the bottom-left, y up (as the cameras use).

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

enum class KeyCode { Unknown, W, A, S, D, Escape, F1, Space, Enter, Backspace, Left, Right, Up, Down, Count };
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
enum class PointerDevice { Mouse, Touch };

struct Touch {
  int fingerId = 0;  // -1 for the mouse standing in as a touch
  glm::vec2 position{0};
  glm::vec2 deltaPosition{0};
  TouchPhase phase = TouchPhase::Began;
};

struct InputEvent {
  enum class Type { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp, PointerCancel, Text, Scroll };
  Type type = Type::KeyDown;
  KeyCode key = KeyCode::Unknown;
  PointerDevice device = PointerDevice::Mouse;
  int pointer = 0;         // mouse button (0 left, 1 right, 2 middle) or finger id
  glm::vec2 position{0};   // Type::Scroll: the wheel's turn, in notches (y up: away from the player)
  bool synthetic = false;  // made up by the platform from the other device
  std::string text;        // Type::Text: UTF-8 typed text

  static InputEvent Key(Type type, KeyCode key) { return {type, key, {}, 0, {}, false, {}}; }
  static InputEvent Pointer(Type type, PointerDevice device, int pointer, glm::vec2 position, bool synthetic = false) {
    return {type, KeyCode::Unknown, device, pointer, position, synthetic, {}};
  }
  static InputEvent Typed(std::string text) { return {Type::Text, KeyCode::Unknown, {}, 0, {}, false, std::move(text)}; }
  static InputEvent Scrolled(glm::vec2 notches) { return {Type::Scroll, KeyCode::Unknown, PointerDevice::Mouse, 0, notches, false, {}}; }
};

class Input {
 public:
  // Ends the previous frame's edges and starts a new frame.
  void BeginFrame();
  void Feed(const InputEvent& event);
  // Lets go of everything held (the window lost focus): keys and buttons go up, touches cancel.
  void ReleaseAll();

  bool GetKeyDown(KeyCode key) const { return keys_[Index(key)].down; }
  bool GetKey(KeyCode key) const { return keys_[Index(key)].held; }
  bool GetKeyUp(KeyCode key) const { return keys_[Index(key)].up; }
  // Escape stands in for the phone's back button.
  bool BackPressed() const { return GetKeyDown(KeyCode::Escape); }

  bool GetMouseButtonDown(int button) const { return ValidButton(button) && mouse_[static_cast<std::size_t>(button)].down; }
  bool GetMouseButton(int button) const { return ValidButton(button) && mouse_[static_cast<std::size_t>(button)].held; }
  bool GetMouseButtonUp(int button) const { return ValidButton(button) && mouse_[static_cast<std::size_t>(button)].up; }
  glm::vec2 MousePosition() const { return mousePosition_; }
  // The mouse wheel's turn this frame, in notches (y up: away from the player).
  glm::vec2 MouseScrollDelta() const { return scroll_; }

  // Real touches this frame, in the order they went down (ended ones included on their last frame).
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  Touch GetTouch(int index) const;
  // The folded primary pointer, or nullopt when nothing is touching or clicking.
  std::optional<Touch> FirstTouch() const;

  // With multi-touch off (the game plays with one finger) a finger that goes down while another is
  // still down is ignored for its whole life. On by default.
  void SetMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }
  bool MultiTouchEnabled() const { return multiTouch_; }

  // Text typed this frame (for the focused input field).
  const std::string& TypedText() const { return typed_; }

 private:
  struct KeyState {
    bool held = false, down = false, up = false;
  };
  struct Pointer {
    int id = 0;
    glm::vec2 position{0};
    glm::vec2 frameStart{0};
    bool began = false;   // went down this frame
    bool ended = false;   // ends this frame (reported, then removed)
    bool endPending = false;
    bool canceled = false;
  };
  static std::size_t Index(KeyCode key) {
    const auto i = static_cast<std::size_t>(key);
    return i < static_cast<std::size_t>(KeyCode::Count) ? i : 0;
  }
  static bool ValidButton(int button) { return button >= 0 && button < 3; }
  static Touch ToTouch(const Pointer& p);
  Pointer* FindTouch(int id);
  bool AnyFingerHeld() const;

  std::array<KeyState, static_cast<std::size_t>(KeyCode::Count)> keys_{};
  std::array<KeyState, 3> mouse_{};
  glm::vec2 mousePosition_{0};
  glm::vec2 mouseFrameStart_{0};
  bool mouseTapEnds_ = false;
  std::vector<Pointer> touches_;
  std::string typed_;
  glm::vec2 scroll_{0};
  bool multiTouch_ = true;
};

}  // namespace engine
