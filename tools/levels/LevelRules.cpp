#include "LevelRules.h"

#include <algorithm>
#include <map>

#include "gameplay/FieldNavigation.h"

namespace BW::LevelTools {

using namespace Gameplay;

std::vector<std::string> ShippedLevelProblems(const Level& level) {
  std::vector<std::string> problems;
  if (auto broken = CheckLevelContent(level)) {
    problems.push_back(*broken);
    return problems;  // the checks below count on the content rules
  }
  const FieldGrid& field = level.Field;
  if (field.Count(FieldCell::Empty) - (field.At(level.StartPosition) == FieldCell::Empty ? 1 : 0) <= 0) {
    problems.push_back("nothing to paint besides the start");
  }

  std::vector<GridVector> tiles;
  tiles.insert(tiles.end(), level.StickyTiles.begin(), level.StickyTiles.end());
  tiles.insert(tiles.end(), level.CornerTiles.begin(), level.CornerTiles.end());
  tiles.insert(tiles.end(), level.ButtonTiles.begin(), level.ButtonTiles.end());
  tiles.insert(tiles.end(), level.X3Tiles.begin(), level.X3Tiles.end());
  for (const auto& portal : level.PortalTiles) tiles.push_back(portal.Position);
  if (std::find(tiles.begin(), tiles.end(), level.StartPosition) != tiles.end()) {
    problems.push_back("a tile lies on the start " + ToString(level.StartPosition));
  }

  for (GridVector c : level.CornerTiles) {
    const bool up = field.AtOrWall(c + GridVector::Up) == FieldCell::Wall;
    const bool down = field.AtOrWall(c + GridVector::Down) == FieldCell::Wall;
    const bool left = field.AtOrWall(c + GridVector::Left) == FieldCell::Wall;
    const bool right = field.AtOrWall(c + GridVector::Right) == FieldCell::Wall;
    const bool twoAdjacent = (up != down) && (left != right);
    if (!twoAdjacent) problems.push_back("corner " + ToString(c) + " needs walls on exactly two adjacent sides");
  }

  std::map<std::int32_t, int> portalsPerId;
  for (const auto& portal : level.PortalTiles) ++portalsPerId[portal.Id];
  for (const auto& [id, count] : portalsPerId) {
    if (count != 2) {
      problems.push_back("portal Id " + std::to_string(id) + " is held by " + std::to_string(count) +
                         " portals, not two");
    }
  }

  const auto navigation = FieldNavigation::FromLevel(level);
  for (std::size_t i = 0; i < field.CellCount(); ++i) {
    const GridVector cell = field.CellAt(i);
    if (field.At(cell) == FieldCell::Wall) continue;
    for (GridVector d : kDirections) {
      if (navigation.EndsInLoop(cell, d)) {
        problems.push_back("endless chain from " + ToString(cell) + " going " + DirectionName(d));
        return problems;
      }
    }
  }
  return problems;
}

}  // namespace BW::LevelTools
