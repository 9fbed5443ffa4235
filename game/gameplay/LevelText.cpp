#include "gameplay/LevelText.h"

#include <stdexcept>

namespace BW::Gameplay {

Level LevelFromText(const std::vector<std::string>& rowsTopFirst, std::string id) {
  Level level;
  level.Id = std::move(id);
  const int height = static_cast<int>(rowsTopFirst.size());
  const int width = height == 0 ? 0 : static_cast<int>(rowsTopFirst[0].size());
  level.Field = FieldGrid(width, height);
  for (int y = 0; y < height; ++y) {
    const std::string& row = rowsTopFirst[static_cast<std::size_t>(height - 1 - y)];
    if (static_cast<int>(row.size()) != width) throw std::invalid_argument("rows of a level picture differ in length");
    for (int x = 0; x < width; ++x) {
      const char c = row[static_cast<std::size_t>(x)];
      const GridVector cell{x, y};
      level.Field.Set(cell, c == '#' ? FieldCell::Wall : c == '+' ? FieldCell::Filled : FieldCell::Empty);
      switch (c) {
        case '#':
        case '.':
        case '+': break;
        case 'S': level.StartPosition = cell; break;
        case 'T': level.StickyTiles.push_back(cell); break;
        case 'C': level.CornerTiles.push_back(cell); break;
        case 'B': level.ButtonTiles.push_back(cell); break;
        case 'X': level.X3Tiles.push_back(cell); break;
        default:
          if (c >= '0' && c <= '9') {
            level.PortalTiles.push_back({c - '0', cell});
            break;
          }
          throw std::invalid_argument(std::string("unknown level picture character '") + c + "'");
      }
    }
  }
  return level;
}

std::string RenderModelText(const IGameModel& model) {
  const FieldGrid& cells = model.State().Cells();
  std::vector<std::string> rows(static_cast<std::size_t>(cells.Height()), std::string(static_cast<std::size_t>(cells.Width()), '#'));
  auto put = [&](GridVector c, char ch) {
    if (cells.Contains(c)) rows[static_cast<std::size_t>(c.y)][static_cast<std::size_t>(c.x)] = ch;
  };
  for (int y = 0; y < cells.Height(); ++y) {
    for (int x = 0; x < cells.Width(); ++x) {
      const FieldCell cell = cells.At(x, y);
      put({x, y}, cell == FieldCell::Wall ? '#' : cell == FieldCell::Empty ? '.' : '+');
    }
  }
  for (const auto& button : model.ButtonTiles())
    if (button->IsActive()) put(button->Position(), '^');
  if (auto key = model.KeyPosition()) put(*key, 'k');
  for (const auto& ball : model.Balls()) put(ball->Cell(), ball->Id() == 0 ? '@' : 'o');
  std::string out;
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    out += *it;
    out += '\n';
  }
  return out;
}

}  // namespace BW::Gameplay
