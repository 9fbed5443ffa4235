#pragma once
// Named pictures for UI images. Every picture is made in code, so a sprite is a procedural texture
// registered under the name the UI asks for. A name nobody registered draws the plain shape and is
// reported once, so a typo in a view shows up in the log without flooding it every frame.

#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/render/Texture.h"
#include "engine/render/UiCollector.h"

namespace engine {

class SpriteLibrary {
 public:
  // "white", "soft_dot", "checker", "grid" and "chevrons", ready to use.
  static std::shared_ptr<SpriteLibrary> WithDefaults();

  // Registers or replaces a sprite.
  void Register(std::string name, std::shared_ptr<Texture> texture);
  // The sprite, or nullptr (warned once per name).
  std::shared_ptr<Texture> Find(const std::string& name) const;
  // A resolver for UiCollector that looks names up here; keeps the library alive.
  static UiCollector::SpriteResolver ResolverFor(std::shared_ptr<const SpriteLibrary> library);

 private:
  std::unordered_map<std::string, std::shared_ptr<Texture>> sprites_;
  mutable std::set<std::string> reported_;
};

}  // namespace engine
