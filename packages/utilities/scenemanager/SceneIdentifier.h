#pragma once
// Names a scene. Equal when the names are equal (ordinal); hashes as its name.

#include <functional>
#include <string>

#include "engine/scene/Scene.h"

namespace BW::Utilities {

struct SceneIdentifier {
  std::string Value;

  SceneIdentifier() = default;
  SceneIdentifier(std::string value) : Value(std::move(value)) {}                 // NOLINT: implicit on purpose
  SceneIdentifier(const char* value) : Value(value ? value : "") {}              // NOLINT
  explicit SceneIdentifier(const engine::Scene& scene) : Value(scene.Name()) {}

  bool operator==(const SceneIdentifier& other) const { return Value == other.Value; }
  bool operator!=(const SceneIdentifier& other) const { return !(*this == other); }
};

}  // namespace BW::Utilities

template <>
struct std::hash<BW::Utilities::SceneIdentifier> {
  std::size_t operator()(const BW::Utilities::SceneIdentifier& id) const noexcept { return std::hash<std::string>{}(id.Value); }
};
