/*
 * Cuts a CSV text into rows in one pass over its characters and answers lookups on the result. The
 * constructor gathers characters into a cell, cells into a row and rows into the grid, with a flag
 * that suspends the meaning of commas and line ends inside quotes. Lookups outside the grid give
 * an empty text instead of failing.
 */
#include "utilities/csv/CsvGrid.h"

#include "utilities/text/StringExtensions.h"

namespace BW::Utilities {
namespace {

// Cell() returns a reference, so its fallback must outlive the call.
const std::string kEmpty;

}  // namespace

CsvGrid::CsvGrid(std::string_view csv) {
  std::vector<std::string> row;
  std::string cell;
  bool inQuotes = false;
  bool rowHasContent = false;  // a line with at least one character, commas included
  const auto endRow = [&] {
    if (rowHasContent) {
      // Commas store the cells before them; the last cell of a line has none after it and is
      // stored here.
      row.push_back(std::move(cell));
      grid_.push_back(std::move(row));
    }
    row.clear();
    cell.clear();
    rowHasContent = false;
  };
  for (std::size_t i = 0; i < csv.size(); ++i) {
    const char c = csv[i];
    if (inQuotes) {
      if (c == '"') {
        if (i + 1 < csv.size() && csv[i + 1] == '"') {
          cell.push_back('"');
          ++i;
        } else {
          inQuotes = false;
        }
      } else {
        cell.push_back(c);
      }
      continue;
    }
    switch (c) {
      case '"':
        rowHasContent = true;
        // Only a quote that opens a cell starts quoting; elsewhere it is dropped.
        if (cell.empty()) inQuotes = true;
        break;
      case ',':
        rowHasContent = true;
        row.push_back(std::move(cell));
        cell.clear();
        break;
      case '\r':
        if (i + 1 < csv.size() && csv[i + 1] == '\n') ++i;
        endRow();
        break;
      case '\n':
        endRow();
        break;
      default:
        rowHasContent = true;
        cell.push_back(c);
        break;
    }
  }
  // Stores a last line that has no line end; after a final line end this adds nothing.
  endRow();
}

const std::string& CsvGrid::Cell(std::size_t x, std::size_t y) const {
  if (y >= grid_.size() || x >= grid_[y].size()) return kEmpty;
  return grid_[y][x];
}

int CsvGrid::FirstRowIndex(std::size_t column, const std::function<bool(const std::string&)>& predicate) const {
  for (std::size_t y = 0; y < grid_.size(); ++y) {
    if (predicate(Cell(column, y))) return static_cast<int>(y);
  }
  return -1;
}

std::vector<CsvGrid::Position> CsvGrid::InvalidUtf8Cells() const {
  std::vector<Position> cells;
  for (std::size_t y = 0; y < grid_.size(); ++y) {
    for (std::size_t x = 0; x < grid_[y].size(); ++x) {
      if (!IsValidUtf8(grid_[y][x])) cells.push_back({x, y});
    }
  }
  return cells;
}

}  // namespace BW::Utilities
