#include "LevelSolver.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "LevelPlay.h"

namespace BW::LevelTools {

using namespace Gameplay;

const char* ToString(SolveResult::Status status) {
  switch (status) {
    case SolveResult::Status::Solved: return "solved";
    case SolveResult::Status::Unsolvable: return "unsolvable";
    case SolveResult::Status::TooLarge: return "too large to search";
  }
  return "?";
}

namespace {

// States live in one flat arena: the ball's cell index, then the painted bits.
class StateArena {
 public:
  explicit StateArena(std::size_t words) : stride_(words + 1) {}

  std::size_t Stride() const { return stride_; }
  const std::uint64_t* At(std::uint32_t id) const { return data_.data() + std::size_t{id} * stride_; }
  std::uint32_t Push(const std::uint64_t* state) {
    data_.insert(data_.end(), state, state + stride_);
    return static_cast<std::uint32_t>(data_.size() / stride_ - 1);
  }
  void PopLast() { data_.resize(data_.size() - stride_); }

 private:
  std::size_t stride_;
  std::vector<std::uint64_t> data_;
};

}  // namespace

SolveResult Solve(const Level& level, std::size_t maxStates) {
  SolveResult result;
  const FieldGrid& field = level.Field;
  // Bit per cell still to paint in the file.
  std::vector<int> bitOf(field.CellCount(), -1);
  int targets = 0;
  for (std::size_t i = 0; i < field.CellCount(); ++i) {
    if (field.Cells()[i] == FieldCell::Empty) bitOf[i] = targets++;
  }
  const std::size_t words = std::max<std::size_t>(1, (static_cast<std::size_t>(targets) + 63) / 64);
  std::vector<std::uint64_t> full(words, 0);
  for (int b = 0; b < targets; ++b) full[static_cast<std::size_t>(b / 64)] |= std::uint64_t{1} << (b % 64);

  const ChainTable chains(level);
  // Per cell and direction: the end cell's index and the painted bits.
  std::vector<std::int32_t> endOf(field.CellCount() * 4, -1);
  std::vector<std::uint64_t> maskOf(field.CellCount() * 4 * words, 0);
  for (std::size_t i = 0; i < field.CellCount(); ++i) {
    if (field.Cells()[i] == FieldCell::Wall) continue;
    for (int d = 0; d < 4; ++d) {
      const ChainMove& move = chains.At(field.CellAt(i), d);
      if (move.painted.empty() && move.end == field.CellAt(i)) continue;
      const std::size_t slot = i * 4 + static_cast<std::size_t>(d);
      endOf[slot] = static_cast<std::int32_t>(field.IndexOf(move.end));
      for (GridVector c : move.painted) {
        const int b = bitOf[field.IndexOf(c)];
        if (b >= 0) maskOf[slot * words + static_cast<std::size_t>(b / 64)] |= std::uint64_t{1} << (b % 64);
      }
    }
  }

  StateArena arena(words);
  auto hash = [&](std::uint32_t id) {
    const std::uint64_t* s = arena.At(id);
    std::uint64_t h = 1469598103934665603ull;
    for (std::size_t k = 0; k < arena.Stride(); ++k) h = (h ^ s[k]) * 1099511628211ull;
    return static_cast<std::size_t>(h ^ (h >> 29));
  };
  auto equal = [&](std::uint32_t a, std::uint32_t b) {
    return std::equal(arena.At(a), arena.At(a) + arena.Stride(), arena.At(b));
  };
  std::unordered_set<std::uint32_t, decltype(hash), decltype(equal)> seen(1024, hash, equal);
  std::vector<std::uint32_t> parent;
  std::vector<char> letter;

  std::vector<std::uint64_t> state(arena.Stride(), 0);
  const std::size_t startIndex = field.IndexOf(level.StartPosition);
  state[0] = startIndex;
  if (bitOf[startIndex] >= 0) state[1 + static_cast<std::size_t>(bitOf[startIndex] / 64)] |= std::uint64_t{1} << (bitOf[startIndex] % 64);
  auto isFull = [&](const std::uint64_t* s) { return std::equal(full.begin(), full.end(), s + 1); };
  seen.insert(arena.Push(state.data()));
  parent.push_back(0);
  letter.push_back(0);
  if (isFull(arena.At(0))) {
    result.status = SolveResult::Status::Solved;
    result.states = 1;
    return result;
  }

  for (std::uint32_t head = 0; head < parent.size(); ++head) {
    for (int d = 0; d < 4; ++d) {
      const std::uint64_t* current = arena.At(head);
      const std::size_t slot = static_cast<std::size_t>(current[0]) * 4 + static_cast<std::size_t>(d);
      if (endOf[slot] < 0) continue;
      state[0] = static_cast<std::uint64_t>(endOf[slot]);
      for (std::size_t k = 0; k < words; ++k) state[1 + k] = current[1 + k] | maskOf[slot * words + k];
      const std::uint32_t id = arena.Push(state.data());
      if (!seen.insert(id).second) {
        arena.PopLast();
        continue;
      }
      parent.push_back(head);
      letter.push_back(DirectionLetter(kDirections[d]));
      if (isFull(arena.At(id))) {
        for (std::uint32_t at = id; at != 0; at = parent[at]) result.moves.push_back(letter[at]);
        std::reverse(result.moves.begin(), result.moves.end());
        result.status = SolveResult::Status::Solved;
        result.states = parent.size();
        return result;
      }
      if (parent.size() >= maxStates) {
        result.status = SolveResult::Status::TooLarge;
        result.states = parent.size();
        return result;
      }
    }
  }
  result.status = SolveResult::Status::Unsolvable;
  result.states = parent.size();
  return result;
}

}  // namespace BW::LevelTools
