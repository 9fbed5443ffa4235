#pragma once
// A dual-grid tile map: one logical value per level cell, one display tile per cell corner.
//
// The logical map is the truth; the display tiles are only a picture of it and are rebuilt from it
// on every refresh. Display tile (x, y) sits on the corner shared by the cells (x - 1, y - 1),
// (x, y - 1), (x - 1, y) and (x, y), so the display grid has one more column and one more row than
// the level, and its outer ring sees the out-of-bounds value on its outer side. Tiles are made
// lazily, only where a corner first shows something, and kept (meshless) when it empties again, so
// a map never makes more than (W + 1) x (H + 1) nodes.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <algorithm>
#include <vector>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "gameplay/GridVector.h"

namespace BW::Screen {

using Gameplay::GridVector;

// The four logical cells around one corner.
template <class T>
struct DisplayNeighbourhood {
  T BottomLeft{};
  T BottomRight{};
  T TopLeft{};
  T TopRight{};

  bool operator==(const DisplayNeighbourhood&) const = default;
};

// What one corner shows. No mesh: the corner is invisible.
struct DisplayTileData {
  std::shared_ptr<engine::Mesh> Mesh;
  glm::quat Rotation{1, 0, 0, 0};

  bool IsInvisible() const { return !Mesh; }
};

template <class T>
using DisplayGenerator = std::function<std::optional<DisplayTileData>(const DisplayNeighbourhood<T>&)>;

// The component a display tile template carries: where the corner's mesh goes.
class DualTileDisplayComponent : public engine::Component {
 public:
  // The renderer on the same node; nullptr when the template has none.
  engine::MeshRenderer* Renderer() const { return GetComponent<engine::MeshRenderer>(); }
};

// A range of cells: `Position` and `Size` in cells.
struct GridRange {
  GridVector Position;
  GridVector Size;
};

template <class T>
class DualTilemap {
 public:
  struct Configuration {
    GridVector MapSize;
    glm::vec2 TileSize{1, 1};
    T OutOfBoundsTileType{};
    // Parent of the display tiles; none: a new "Dual Tilemap" root in `Scene`.
    engine::Node* MapTransform = nullptr;
    // Builds one display tile; it must add a DualTileDisplayComponent (one is added when it does not).
    engine::TemplateBuilder DisplayTileTemplate;
    DisplayGenerator<T> GenerateDisplay;
    // Where display tiles are instantiated (the field's scene).
    engine::Scene* Instantiator = nullptr;
  };

  // Throws std::invalid_argument for a configuration without a scene or with a negative size
  // (a programming error of the field's builder).
  explicit DualTilemap(Configuration config) : config_(std::move(config)) {
    if (!config_.Instantiator) throw std::invalid_argument("DualTilemap needs a scene to instantiate into");
    if (config_.MapSize.x < 0 || config_.MapSize.y < 0) throw std::invalid_argument("DualTilemap size is negative");
    mapTransform_ = config_.MapTransform ? config_.MapTransform->GetRef()
                                         : config_.Instantiator->CreateNode("Dual Tilemap").GetRef();
    logical_.assign(static_cast<std::size_t>(config_.MapSize.x) * static_cast<std::size_t>(config_.MapSize.y), Slot{});
    display_.assign(static_cast<std::size_t>(DisplaySize().x) * static_cast<std::size_t>(DisplaySize().y), {});
  }
  ~DualTilemap() = default;
  DualTilemap(const DualTilemap&) = delete;
  DualTilemap& operator=(const DualTilemap&) = delete;

  const Configuration& Config() const { return config_; }
  GridVector LogicalSize() const { return config_.MapSize; }
  GridVector DisplaySize() const { return config_.MapSize + GridVector{1, 1}; }
  // The tiles' parent; nullptr once it was destroyed with the field.
  engine::Node* MapTransform() const { return mapTransform_.Get(); }

  bool IsInLogicalBounds(GridVector p) const {
    return p.x >= 0 && p.y >= 0 && p.x < config_.MapSize.x && p.y < config_.MapSize.y;
  }
  T GetTile(GridVector p) const { return IsInLogicalBounds(p) ? logical_[LogicalIndex(p)].value : config_.OutOfBoundsTileType; }
  // Stores the value and redraws the four corners of the cell; nothing when outside or unchanged.
  void SetTile(GridVector p, T value) {
    if (!IsInLogicalBounds(p)) return;
    T& slot = logical_[LogicalIndex(p)].value;
    if (slot == value) return;
    slot = value;
    RefreshDisplay(p);
  }
  // A write without a redraw, for bulk set-up followed by RefreshWholeDisplay.
  void SetTileSilently(GridVector p, T value) {
    if (IsInLogicalBounds(p)) logical_[LogicalIndex(p)].value = value;
  }

  void RefreshDisplay(GridVector p) { RefreshDisplay(GridRange{p, {1, 1}}); }
  void RefreshWholeDisplay() { RefreshDisplay(GridRange{{0, 0}, config_.MapSize}); }
  void RefreshDisplay(GridRange logical) {
    const GridVector size = DisplaySize();
    const int x0 = std::max(logical.Position.x, 0), y0 = std::max(logical.Position.y, 0);
    const int x1 = std::min(logical.Position.x + logical.Size.x + 1, size.x);
    const int y1 = std::min(logical.Position.y + logical.Size.y + 1, size.y);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) RefreshCorner({x, y});
  }

  // The display tile at a corner, or nullptr when none was made there (or it is gone).
  DualTileDisplayComponent* DisplayTile(GridVector d) const {
    if (d.x < 0 || d.y < 0 || d.x >= DisplaySize().x || d.y >= DisplaySize().y) return nullptr;
    return display_[DisplayIndex(d)].Get();
  }
  DisplayNeighbourhood<T> NeighbourhoodAt(GridVector d) const {
    return {GetTile({d.x - 1, d.y - 1}), GetTile({d.x, d.y - 1}), GetTile({d.x - 1, d.y}), GetTile(d)};
  }
  // Display tiles made so far.
  std::size_t DisplayTileCount() const {
    std::size_t n = 0;
    for (const auto& tile : display_) n += tile ? 1 : 0;
    return n;
  }
  // How many corner redraws ran; a cheap way for callers to see that a write cost nothing.
  std::size_t RefreshCount() const { return refreshes_; }

  // Destroys every display tile this map made (end of frame, as any scene destruction).
  void Dispose() {
    for (auto& tile : display_) {
      if (DualTileDisplayComponent* c = tile.Get()) c->GetScene().Destroy(c->GetNode());
      tile = {};
    }
  }

 private:
  std::size_t LogicalIndex(GridVector p) const {
    return static_cast<std::size_t>(p.y) * static_cast<std::size_t>(config_.MapSize.x) + static_cast<std::size_t>(p.x);
  }
  std::size_t DisplayIndex(GridVector d) const {
    return static_cast<std::size_t>(d.y) * static_cast<std::size_t>(DisplaySize().x) + static_cast<std::size_t>(d.x);
  }

  void RefreshCorner(GridVector d) {
    ++refreshes_;
    std::optional<DisplayTileData> data =
        config_.GenerateDisplay ? config_.GenerateDisplay(NeighbourhoodAt(d)) : std::nullopt;
    auto& slot = display_[DisplayIndex(d)];
    DualTileDisplayComponent* tile = slot.Get();
    if (!tile) {
      if (!data) return;
      tile = &MakeTile(d);
      slot = tile->GetRef<DualTileDisplayComponent>();
    }
    if (engine::MeshRenderer* renderer = tile->Renderer()) renderer->SetMesh(data ? data->Mesh : nullptr);
    tile->GetNode().SetRotation(data ? data->Rotation : glm::quat(1, 0, 0, 0));
  }

  DualTileDisplayComponent& MakeTile(GridVector d) {
    static const engine::TemplateBuilder kBare = [](engine::Node&, const engine::InstantiateArgs&) {};
    engine::Node& node = config_.Instantiator->Instantiate(
        config_.DisplayTileTemplate ? config_.DisplayTileTemplate : kBare, fmt::format("Tile[{0},{1}]", d.x, d.y),
        mapTransform_.Get());
    node.SetLocalPosition({(static_cast<float>(d.x) - 0.5f) * config_.TileSize.x, 0,
                           (static_cast<float>(d.y) - 0.5f) * config_.TileSize.y});
    auto* tile = node.GetComponent<DualTileDisplayComponent>();
    if (!tile) tile = &node.AddComponent<DualTileDisplayComponent>();
    if (!tile->Renderer()) node.AddComponent<engine::MeshRenderer>();
    return *tile;
  }

  // Not std::vector<bool>: a map of bool must hand out references to its cells.
  struct Slot {
    T value{};
  };

  Configuration config_;
  engine::Ref<engine::Node> mapTransform_;
  std::vector<Slot> logical_;
  std::vector<engine::Ref<DualTileDisplayComponent>> display_;
  std::size_t refreshes_ = 0;
};

}  // namespace BW::Screen

template <class T>
struct std::hash<BW::Screen::DisplayNeighbourhood<T>> {
  std::size_t operator()(const BW::Screen::DisplayNeighbourhood<T>& n) const noexcept {
    std::size_t h = 17;
    for (const T& v : {n.BottomLeft, n.BottomRight, n.TopLeft, n.TopRight}) h = h * 31 + std::hash<T>{}(v);
    return h;
  }
};
