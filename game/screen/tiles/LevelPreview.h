#pragma once
// Lays a level out in a preview scene with the level editor's components: the floor, the walls
// (the border ones immutable), the ball's start, and each tile in its own look on its cell, corners
// turned toward their walls and portals in their pair's colour. The layout is centred on the
// parent's origin, one cell per world unit, as the game's field is.

#include "engine/scene/Scene.h"
#include "gameplay/Level.h"
#include "screen/tiles/LevelEditorComponents.h"
#include "screen/tiles/TileViewFactory.h"

namespace BW::Screen {

// `looks` must outlive the layout (its templates build with it).
EdMap& LayOutLevel(engine::Scene& scene, engine::Node* parent, const Gameplay::Level& level, TileViewFactory& looks);

}  // namespace BW::Screen
