#pragma once
// What the level flow asks of the shop side: the content bar after a level start and the shop
// icon's marker after a finish.

namespace engine {
class Node;
}

namespace BW::Economy {

class IContentBarService {
 public:
  virtual ~IContentBarService() = default;
  // Shows the content bar for the levels passed so far under `parent`, flying to `shopIcon`.
  virtual void Trigger(int passedLevels, engine::Node* parent, engine::Node* shopIcon) = 0;
};

class IShopMarkersService {
 public:
  virtual ~IShopMarkersService() = default;
  virtual void DismissIconMarker() = 0;
};

// Runs the safe when a level ends with a full deposit, and settles a safe the last run left open.
class ISafeService {
 public:
  virtual ~ISafeService() = default;
  virtual void ProcessOnStart() = 0;
};

}  // namespace BW::Economy
