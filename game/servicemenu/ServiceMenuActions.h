#pragma once
// The service menu's panel and the two initialisers that would fill it, one for the whole run and
// one per game scene. The menu is never enabled in this game (its companion-app handshake is not
// built), so each finds it disabled and adds nothing; NullServiceMenu answers for the menu itself.

#include "engine/di/IInitializable.h"

namespace BW::ServiceMenu {

// The menu's panel; it would come into being once the menu is enabled.
class ServiceMenuActions {};

// The project container's: would make the panel with its app-wide pages once the menu is enabled.
class ServiceMenuInitializer final : public engine::IInitializable {
 public:
  void Initialize() override {}
};

// The game scene's: would add the scene's pages once the menu is enabled.
class ServiceMenuGameActions final : public engine::IInitializable {
 public:
  void Initialize() override {}
};

}  // namespace BW::ServiceMenu
