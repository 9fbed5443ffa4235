#pragma once
// The procedural meshes of the field besides the dual-grid layers: the floor, the background ring,
// the ball, the five special tiles, the key and the direction-hint arrow. One cell is one unit;
// each mesh is centred on its cell and rests on y = 0 of its own node (the field places the floor
// layer), and follows the engine's winding rule (engine/render/MeshBuilder.h).

#include <memory>

#include <glm/vec2.hpp>

#include "engine/render/Mesh.h"

namespace BW::Screen::FieldMeshes {

// A unit square facing up; the field scales it to (W - 1, 1, H - 1).
std::shared_ptr<engine::Mesh> Floor();
// The ring round the level in the unit square with a hole of fieldSize / size; none when either
// component of size is 0.
std::shared_ptr<engine::Mesh> Background(glm::vec2 size, glm::vec2 fieldSize);
std::shared_ptr<engine::Mesh> Ball(float radius = 0.4f);
// A soft pad that holds the ball.
std::shared_ptr<engine::Mesh> StickyTile();
// A curved deflector filling the half of the cell towards its bottom-left corner; the tile view
// turns it to the corner's way.
std::shared_ptr<engine::Mesh> CornerTile();
// A round push button on a collar; the button view raises the cap's node.
std::shared_ptr<engine::Mesh> ButtonTile();
// A flat ring; the view colours it after its pair.
std::shared_ptr<engine::Mesh> PortalTile();
// Three pips: the tile that brings extra balls.
std::shared_ptr<engine::Mesh> X3Tile();
std::shared_ptr<engine::Mesh> Key();
// The start-cell marker: a soft pad standing a little above the paint, its rim showing round the
// ball that rests on it.
std::shared_ptr<engine::Mesh> StartPaintTile();
// A flat arrow one unit long pointing along +z, for the scrolling chevron texture.
std::shared_ptr<engine::Mesh> HintArrow();

}  // namespace BW::Screen::FieldMeshes
