#pragma once
// The meshes of the tile views, made at run time. Each stands on its cell's floor at y = 0, one
// cell wide, centred on the cell's middle.

#include <memory>

#include "engine/render/Mesh.h"

namespace BW::Screen::TileMeshes {

// A low wedge filling the cell's Left-and-Up corner, its concave face toward the open sides.
std::shared_ptr<engine::Mesh> CornerWedge(float height = 0.35f, int segments = 16);
// A flat-topped round puck (radius, height), its rim softly bevelled.
std::shared_ptr<engine::Mesh> Puck(float radius, float height, int segments = 32, const char* name = "Puck");
// A flat ring in the floor plane, a little above it.
std::shared_ptr<engine::Mesh> FlatRing(float inner, float outer, int segments = 48);
// A key lying on its side: a bow ring, a shaft and two teeth, about 0.7 cells long along +x.
std::shared_ptr<engine::Mesh> KeyShape();

}  // namespace BW::Screen::TileMeshes
