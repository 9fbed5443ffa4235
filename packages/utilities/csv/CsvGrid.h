#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace BW::Utilities {

// A CSV text cut into rows of cells. CR LF, CR and LF each end a line, blank lines are skipped, a
// cell in double quotes keeps its commas and line breaks ("" inside it is one quote), and a stray
// quote in an unquoted cell is dropped. Rows may have different lengths; a cell past the end of its
// row reads as "".
class CsvGrid {
 public:
  // A cell: column x of row y, counted from 0.
  struct Position {
    std::size_t x = 0;
    std::size_t y = 0;
    friend bool operator==(const Position&, const Position&) = default;
  };

  explicit CsvGrid(std::string_view csv);

  std::size_t RowsCount() const { return grid_.size(); }
  std::size_t ColumnsCount(std::size_t row) const { return row < grid_.size() ? grid_[row].size() : 0; }
  // Column x of row y; "" outside the grid.
  const std::string& Cell(std::size_t x, std::size_t y) const;
  const std::vector<std::string>& Row(std::size_t y) const { return grid_.at(y); }
  const std::vector<std::vector<std::string>>& Rows() const { return grid_; }
  // The first row whose cell in the column satisfies the predicate, or -1.
  int FirstRowIndex(std::size_t column, const std::function<bool(const std::string&)>& predicate) const;
  // The cells whose text is not UTF-8, row by row; JSON cannot carry them as they are.
  std::vector<Position> InvalidUtf8Cells() const;

 private:
  std::vector<std::vector<std::string>> grid_;
};

}  // namespace BW::Utilities
