/*
 * Maps names to textures and hands the UI a lookup function over that map. Lookups happen at call
 * time, so a sprite registered after the resolver was made is still found.
 */
#include "engine/render/SpriteLibrary.h"

#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<SpriteLibrary> SpriteLibrary::WithDefaults() {
  auto library = std::make_shared<SpriteLibrary>();
  library->Register("white", Texture::Solid({1, 1, 1, 1}, "white"));
  library->Register("soft_dot", Texture::SoftDot(64, "soft_dot"));
  library->Register("checker", Texture::Checker(64, 8, {1, 1, 1, 1}, {0.85f, 0.85f, 0.85f, 1}, "checker"));
  library->Register("grid", Texture::GridCell(64, 3, {0.7f, 0.7f, 0.7f, 1}, {1, 1, 1, 1}, "grid"));
  library->Register("chevrons", Texture::Chevrons(64, {1, 1, 1, 1}, "chevrons"));
  return library;
}

void SpriteLibrary::Register(std::string name, std::shared_ptr<Texture> texture) {
  // Must come before the name is moved into the map key.
  reported_.erase(name);
  sprites_[std::move(name)] = std::move(texture);
}

std::shared_ptr<Texture> SpriteLibrary::Find(const std::string& name) const {
  if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
  // insert reports true only for a new name, so three lookups of one missing name return nullptr
  // three times but log once.
  if (reported_.insert(name).second) LogWarning("UI: no sprite named \"" + name + "\"; drawing the plain shape");
  return nullptr;
}

UiCollector::SpriteResolver SpriteLibrary::ResolverFor(std::shared_ptr<const SpriteLibrary> library) {
  if (!library) return nullptr;
  // Capturing the shared_ptr by value is what keeps the library alive.
  return [library](const std::string& name) { return library->Find(name); };
}

}  // namespace engine
