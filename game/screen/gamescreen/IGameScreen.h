#pragma once
// What the level flow and the rewards read of the game screen: its HUD, where the level's first
// ball stands on screen, the key of the level in play, and the switch of the screen's own taps.

#include <memory>

#include <glm/vec3.hpp>

namespace engine {
class Node;
}

namespace BW::Screen {

class GameNavigation;
class Key;

class IGameScreen {
 public:
  virtual ~IGameScreen() = default;
  // Whether the screen's buttons take taps; swipes on the field are not affected.
  virtual void EnableAnyInputFromScreen(bool enable) = 0;
  virtual bool IsInputFromScreenEnabled() const = 0;
  virtual GameNavigation& Navigation() = 0;
  virtual engine::Node* ContentBarParent() = 0;
  // The first ball of the level in play, in screen pixels; the screen's centre without one.
  virtual glm::vec3 FirstBallScreenPosition() const = 0;
  // The key view of the level in play, while it lies on the field or flies.
  virtual Key* KeyView() = 0;
  // Expires when the screen goes; a level flow running on after it checks this first.
  virtual std::weak_ptr<const void> Lifetime() const = 0;
};

}  // namespace BW::Screen
