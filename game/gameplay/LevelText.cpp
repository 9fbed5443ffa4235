/*
 * Converts between levels and text pictures, turning the vertical axis over because text starts at
 * the top while y counts upward. Parsing fills the field and the tile lists in a single pass. Both
 * writers start a Picture from the bare cells and then draw marks over it, so where marks share a
 * cell the order of the Put calls decides which one shows.
 */
#include "gameplay/LevelText.h"

#include <stdexcept>

namespace BW::Gameplay {

Level LevelFromText(const std::vector<std::string>& rowsTopFirst, std::string id) {
  Level level;
  level.Id = std::move(id);
  const int height = static_cast<int>(rowsTopFirst.size());
  // The first row sets the width that the other rows must match. With no rows the grid is 0 by 0
  // and the loop below does not run.
  const int width = height == 0 ? 0 : static_cast<int>(rowsTopFirst[0].size());
  level.Field = FieldGrid(width, height);
  for (int y = 0; y < height; ++y) {
    // With a height of 5, y = 0 reads rowsTopFirst[4] and y = 4 reads rowsTopFirst[0].
    const std::string& row = rowsTopFirst[static_cast<std::size_t>(height - 1 - y)];
    if (static_cast<int>(row.size()) != width) throw std::invalid_argument("rows of a level picture differ in length");
    for (int x = 0; x < width; ++x) {
      const char c = row[static_cast<std::size_t>(x)];
      const GridVector cell{x, y};
      // Letters and digits mark things that stand on floor, so their cell becomes Empty; what they
      // stand for is stored apart from the field, in the switch below.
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

namespace {

// A picture of a grid's cells that marks can be drawn over; marks outside the grid are left out.
class Picture {
 public:
  explicit Picture(const FieldGrid& cells) : height_(cells.Height()), width_(cells.Width()) {
    rows_.assign(static_cast<std::size_t>(height_), std::string(static_cast<std::size_t>(width_), '#'));
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const FieldCell cell = cells.At(x, y);
        Put({x, y}, cell == FieldCell::Wall ? '#' : cell == FieldCell::Empty ? '.' : '+');
      }
    }
  }

  void Put(GridVector cell, char mark) {
    // Must come before the indexing: a negative coordinate cast to std::size_t would become a huge
    // index.
    if (cell.x < 0 || cell.y < 0 || cell.x >= width_ || cell.y >= height_) return;
    rows_[static_cast<std::size_t>(height_ - 1 - cell.y)][static_cast<std::size_t>(cell.x)] = mark;
  }

  std::string Text() const {
    std::string out;
    for (const auto& row : rows_) out += row + '\n';
    return out;
  }

 private:
  int height_;
  int width_;
  std::vector<std::string> rows_;
};

}  // namespace

std::string LevelToText(const Level& level) {
  Picture picture(level.Field);
  for (GridVector c : level.StickyTiles) picture.Put(c, 'T');
  for (GridVector c : level.CornerTiles) picture.Put(c, 'C');
  for (GridVector c : level.ButtonTiles) picture.Put(c, 'B');
  for (GridVector c : level.X3Tiles) picture.Put(c, 'X');
  // The second remainder keeps negative Ids within '0'..'9': -13 % 10 is -3, adding 10 gives 7, so
  // '7' is drawn.
  for (const auto& p : level.PortalTiles) picture.Put(p.Position, static_cast<char>('0' + (p.Id % 10 + 10) % 10));
  // Drawn last so that the start stays visible on a cell that also holds a tile.
  picture.Put(level.StartPosition, 'S');
  return picture.Text();
}

std::string RenderModelText(const IGameModel& model) {
  Picture picture(model.State().Cells());
  for (const auto& button : model.ButtonTiles())
    if (button->IsActive()) picture.Put(button->Position(), '^');
  if (auto key = model.KeyPosition()) picture.Put(*key, 'k');
  // Balls come after the button and key marks and cover them on a shared cell.
  for (const auto& ball : model.Balls()) picture.Put(ball->Cell(), ball->Id() == 0 ? '@' : 'o');
  return picture.Text();
}

}  // namespace BW::Gameplay
