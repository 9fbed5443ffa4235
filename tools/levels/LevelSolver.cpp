#include "LevelSolver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include <sys/mman.h>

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

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

// The moves between the cells a ball can stand on, in key layout. Word 0's low `ballBits` bits hold
// the stop number plus one (so a zero word marks a free table slot); the painted bits follow. Only
// stops reachable from the start get a number, and only cells some reachable slide paints get a bit:
// the others never change, so leaving them out keeps every count the same.
struct SlideGraph {
  std::size_t words = 1;
  int ballBits = 1;
  int paintBits = 0;
  std::uint64_t ballMask = 1;
  bool goalPossible = true;             // every cell still to paint is painted by some slide
  std::vector<std::uint32_t> next;      // stop * 4 + direction: the stop it ends on, or kNone
  std::vector<std::uint64_t> paint;     // (stop * 4 + direction) * words: the bits it paints
  std::vector<std::uint64_t> full;      // the painted bits of a finished level
  std::vector<std::uint64_t> start;     // the start state

  std::size_t Bytes() const {
    return next.capacity() * sizeof(std::uint32_t) +
           (paint.capacity() + full.capacity() + start.capacity()) * sizeof(std::uint64_t);
  }
};

SlideGraph BuildGraph(const Level& level) {
  const FieldGrid& field = level.Field;
  const ChainTable chains(level);
  const std::size_t startCell = field.IndexOf(level.StartPosition);

  // Stops reachable from the start, numbered in the order they are found.
  std::vector<std::uint32_t> stopOf(field.CellCount(), kNone);
  std::vector<std::size_t> cellOf{startCell};
  stopOf[startCell] = 0;
  for (std::size_t s = 0; s < cellOf.size(); ++s) {
    const GridVector cell = field.CellAt(cellOf[s]);
    for (int d = 0; d < 4; ++d) {
      const ChainMove& move = chains.At(cell, d);
      if (move.painted.empty() && move.end == cell) continue;
      const std::size_t end = field.IndexOf(move.end);
      if (stopOf[end] == kNone) {
        stopOf[end] = static_cast<std::uint32_t>(cellOf.size());
        cellOf.push_back(end);
      }
    }
  }
  const std::size_t stops = cellOf.size();

  // A bit for each cell still to paint that some slide paints (the start is painted from the first).
  std::vector<int> bitOf(field.CellCount(), -1);
  std::vector<char> painted(field.CellCount(), 0);
  for (std::size_t cell : cellOf) {
    for (int d = 0; d < 4; ++d) {
      for (GridVector c : chains.At(field.CellAt(cell), d).painted) painted[field.IndexOf(c)] = 1;
    }
  }
  int bits = 0;
  SlideGraph graph;
  for (std::size_t i = 0; i < field.CellCount(); ++i) {
    if (field.Cells()[i] != FieldCell::Empty || i == startCell) continue;
    if (painted[i]) bitOf[i] = bits++;
    else graph.goalPossible = false;
  }

  graph.ballBits = std::max(1, static_cast<int>(std::bit_width(stops)));
  graph.ballMask = (std::uint64_t{1} << graph.ballBits) - 1;
  graph.paintBits = bits;
  graph.words = (static_cast<std::size_t>(graph.ballBits + bits) + 63) / 64;
  const std::size_t words = graph.words;
  auto setBit = [&](std::uint64_t* key, int bit) {
    const int at = graph.ballBits + bit;
    key[at / 64] |= std::uint64_t{1} << (at % 64);
  };
  graph.full.assign(words, 0);
  for (int b = 0; b < bits; ++b) setBit(graph.full.data(), b);
  graph.start.assign(words, 0);
  graph.start[0] = 1;
  graph.next.assign(stops * 4, kNone);
  graph.paint.assign(stops * 4 * words, 0);
  for (std::size_t s = 0; s < stops; ++s) {
    const GridVector cell = field.CellAt(cellOf[s]);
    for (int d = 0; d < 4; ++d) {
      const ChainMove& move = chains.At(cell, d);
      if (move.painted.empty() && move.end == cell) continue;
      const std::size_t slot = s * 4 + static_cast<std::size_t>(d);
      graph.next[slot] = stopOf[field.IndexOf(move.end)];
      for (GridVector c : move.painted) {
        const int b = bitOf[field.IndexOf(c)];
        if (b >= 0) setBit(&graph.paint[slot * words], b);
      }
    }
  }
  return graph;
}

// Tables are kept per thread between searches: the generator and the check run thousands of small
// searches, and zeroing a budget-sized table for each would cost more than the search. A kept
// table is clean: a search zeroes the slots it used before handing it back.
thread_local std::vector<std::uint64_t> tKeptTable;

// A zeroed table of at least `count` words. Big tables ask for huge pages before the first touch:
// every lookup lands on a random page, and with small pages most of them would also miss the TLB.
void AllocateTable(std::vector<std::uint64_t>& table, std::size_t count) {
  if (tKeptTable.size() >= count) {
    table.swap(tKeptTable);
    tKeptTable = {};
    return;
  }
  table = {};
  table.reserve(count);
  constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
  const auto begin = (reinterpret_cast<std::uintptr_t>(table.data()) + kHuge - 1) & ~(kHuge - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(table.data() + count)) & ~(kHuge - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
  table.assign(count, 0);
}

inline std::uint64_t Mix(std::uint64_t x) {
  x ^= x >> 31;
  x *= 0x7fb5d329728ea185ull;
  x ^= x >> 27;
  x *= 0x81dadef4bc2dd44dull;
  x ^= x >> 33;
  return x;
}

// Breadth first over packed states. W is the key's word count, or 0 for a count chosen at run time
// (levels too large for the unrolled kinds).
template <std::size_t W>
class PackedSearch {
 public:
  PackedSearch(const SlideGraph& graph, std::size_t maxStates, bool keepEdges)
      : graph_(graph), words_(W != 0 ? W : graph.words), maxStates_(maxStates), keepEdges_(keepEdges) {
    // Sized ahead for the budget, or for every state the level can have when that is fewer, so a
    // search within its budget never grows the table.
    std::size_t expected = std::min<std::size_t>(maxStates, kMostAhead);
    const std::size_t stops = graph.next.size() / 4;
    if (graph.paintBits < 40) expected = std::min(expected, stops << graph.paintBits);
    Resize(std::bit_ceil(std::max<std::size_t>(64, expected * 4 / 3 + 2)));
    ringKeys_.resize(kRing * 4 * words_);
    ringHash_.resize(kRing * 4);
    ringNext_.resize(kRing * 4);
  }

  ~PackedSearch() {
    if (keys_.size() <= tKeptTable.size() || keys_.size() > kMostKept) return;
    // Every word: the next search may lay its keys out in another width. A table that is mostly
    // used is cleared in one sweep rather than slot by slot.
    if (count_ * 8 > capacity_) {
      std::fill(keys_.begin(), keys_.end(), 0);
    } else {
      std::vector<std::size_t> used(count_);
      for (std::size_t i = 0; i < count_; ++i) used[i] = SlotOf(StateAt(i));
      for (std::size_t slot : used) std::fill_n(&keys_[slot * Words()], Words(), 0);
    }
    tKeptTable.swap(keys_);
  }
  PackedSearch(const PackedSearch&) = delete;
  PackedSearch& operator=(const PackedSearch&) = delete;

  // Runs until a finished state is reached (unless `keepEdges`: then until every state is seen) or
  // the budget is spent.
  SolveResult::Status Run() {
    Insert(graph_.start.data(), Hash(graph_.start.data()));
    layerStarts_.push_back(0);
    std::size_t layerEnd = 1;
    if (IsFull(graph_.start.data())) {
      goal_ = 0;
      if (!keepEdges_) return SolveResult::Status::Solved;
    }
    // The table is far larger than the caches: the children of the states a few places ahead are
    // made early and their slots fetched, so the lookups of one state overlap those of the next.
    std::size_t prepared = 0;
    for (std::size_t head = 0; head < count_; ++head) {
      if (head == layerEnd) {
        layerStarts_.push_back(head);
        layerEnd = count_;
      }
      for (; prepared < count_ && prepared <= head + kAhead; ++prepared) Prepare(prepared);
      const std::size_t ring = head % kRing;
      for (std::size_t d = 0; d < 4; ++d) {
        if (ringNext_[ring * 4 + d] == kNone) {
          if (keepEdges_) edges_.push_back(kNone);
          continue;
        }
        const std::uint64_t* c = &ringKeys_[(ring * 4 + d) * Words()];
        const std::size_t before = count_;
        const std::uint32_t index = Insert(c, ringHash_[ring * 4 + d]);
        if (keepEdges_) edges_.push_back(index);
        if (count_ == before) continue;
        if (goal_ == kNone && IsFull(c)) {
          goal_ = index;
          if (!keepEdges_) {
            layerStarts_.push_back(layerEnd);
            return SolveResult::Status::Solved;
          }
        }
        if (count_ >= maxStates_) return SolveResult::Status::TooLarge;
      }
    }
    return goal_ != kNone ? SolveResult::Status::Solved : SolveResult::Status::Unsolvable;
  }

  std::size_t States() const { return count_; }
  std::size_t Bytes() const {
    return capacity_ * Words() * sizeof(std::uint64_t) + chunks_.size() * kChunk * Words() * sizeof(std::uint64_t) +
           slotState_.capacity() * sizeof(std::uint32_t) + edges_.capacity() * sizeof(std::uint32_t) +
           layerStarts_.capacity() * sizeof(std::size_t) + graph_.Bytes();
  }

  // The letters of the shortest way to the first finished state. The first state of the layer above
  // that leads to a state, in queue order and then in direction order, is the one that found it.
  std::string Moves() {
    std::string moves;
    if (goal_ == kNone) return moves;
    const std::size_t words = Words();
    std::vector<std::uint64_t> target(StateAt(goal_), StateAt(goal_) + words);
    std::size_t depth = static_cast<std::size_t>(std::upper_bound(layerStarts_.begin(), layerStarts_.end(), goal_) -
                                                 layerStarts_.begin()) - 1;
    std::vector<std::uint64_t> c(words);
    for (; depth > 0; --depth) {
      const std::size_t from = layerStarts_[depth - 1], to = layerStarts_[depth];
      bool stepped = false;
      for (std::size_t i = from; i < to && !stepped; ++i) {
        const std::uint64_t* cur = StateAt(i);
        const std::size_t stop = static_cast<std::size_t>((cur[0] & graph_.ballMask) - 1);
        for (std::size_t d = 0; d < 4 && !stepped; ++d) {
          const std::size_t slot = stop * 4 + d;
          if (graph_.next[slot] == kNone) continue;
          const std::uint64_t* paint = &graph_.paint[slot * words];
          c[0] = ((cur[0] & ~graph_.ballMask) | (graph_.next[slot] + 1)) | paint[0];
          for (std::size_t k = 1; k < words; ++k) c[k] = cur[k] | paint[k];
          if (std::equal(c.begin(), c.end(), target.begin())) {
            moves.push_back(DirectionLetter(kDirections[d]));
            target.assign(cur, cur + words);
            stepped = true;
          }
        }
      }
    }
    std::reverse(moves.begin(), moves.end());
    return moves;
  }

  // Per state the four states its swipes lead to (kNone: no move), when kept.
  const std::vector<std::uint32_t>& Edges() const { return edges_; }
  bool StateIsFull(std::uint32_t index) const { return IsFull(StateAt(index)); }

 private:
  std::size_t Words() const { return W != 0 ? W : words_; }
  std::uint64_t* KeyAt(std::uint32_t slot) { return &keys_[static_cast<std::size_t>(slot) * Words()]; }
  const std::uint64_t* KeyAt(std::uint32_t slot) const { return &keys_[static_cast<std::size_t>(slot) * Words()]; }

  std::uint64_t Hash(const std::uint64_t* key) const {
    std::uint64_t h = Mix(key[0]);
    for (std::size_t k = 1; k < Words(); ++k) h = Mix(h ^ (key[k] + 0x9e3779b97f4a7c15ull * k));
    return h;
  }

  bool IsFull(const std::uint64_t* key) const {
    if (!graph_.goalPossible) return false;
    for (std::size_t k = 0; k < Words(); ++k) {
      if ((key[k] & graph_.full[k]) != graph_.full[k]) return false;
    }
    return true;
  }

  // The four children of the queue's state `i`, with their hashes, into the ring; their slots are
  // fetched into the cache.
  void Prepare(std::size_t i) {
    const std::size_t words = Words();
    const std::size_t ring = i % kRing;
    const std::uint64_t* cur = StateAt(i);
    const std::size_t stop = static_cast<std::size_t>((cur[0] & graph_.ballMask) - 1);
    for (std::size_t d = 0; d < 4; ++d) {
      const std::size_t slot = stop * 4 + d;
      const std::uint32_t next = graph_.next[slot];
      ringNext_[ring * 4 + d] = next;
      if (next == kNone) continue;
      std::uint64_t* c = &ringKeys_[(ring * 4 + d) * words];
      const std::uint64_t* paint = &graph_.paint[slot * words];
      c[0] = ((cur[0] & ~graph_.ballMask) | (next + 1)) | paint[0];
      for (std::size_t k = 1; k < words; ++k) c[k] = cur[k] | paint[k];
      const std::uint64_t hash = Hash(c);
      ringHash_[ring * 4 + d] = hash;
      __builtin_prefetch(KeyAt(static_cast<std::uint32_t>(hash >> shift_)));
    }
  }

  // The state's index in the queue; a new state is appended to it.
  std::uint32_t Insert(const std::uint64_t* key, std::uint64_t hash) {
    const std::size_t words = Words();
    const std::size_t mask = capacity_ - 1;
    for (std::size_t slot = static_cast<std::size_t>(hash >> shift_);; slot = (slot + 1) & mask) {
      std::uint64_t* at = &keys_[slot * words];
      if (at[0] == 0) {
        if ((count_ + 1) * 4 > capacity_ * 3) {
          Resize(capacity_ * 2);
          return Insert(key, hash);
        }
        std::copy(key, key + words, at);
        const auto index = static_cast<std::uint32_t>(count_);
        if (count_ % kChunk == 0) chunks_.emplace_back(kChunk * words);
        std::copy(key, key + words, &chunks_.back()[(count_ % kChunk) * words]);
        ++count_;
        if (keepEdges_) slotState_[slot] = index;
        return index;
      }
      if (std::equal(key, key + words, at)) {
        return keepEdges_ ? slotState_[slot] : 0;
      }
    }
  }

  // Grows the table. The old one is walked in slot order: with the slot taken from the hash's top
  // bits, that is nearly the new table's order too, so the moves stream through memory.
  void Resize(std::size_t capacity) {
    const std::size_t words = Words();
    std::vector<std::uint64_t> old;
    old.swap(keys_);
    const std::size_t oldCapacity = capacity_;
    AllocateTable(keys_, capacity * words);
    capacity_ = capacity;
    shift_ = 64 - std::countr_zero(capacity);
    std::vector<std::uint32_t> oldState;
    if (keepEdges_) {
      oldState.swap(slotState_);
      slotState_.assign(capacity, kNone);
    }
    for (std::size_t from = 0; from < oldCapacity; ++from) {
      const std::uint64_t* key = &old[from * words];
      if (key[0] == 0) continue;
      for (std::size_t slot = static_cast<std::size_t>(Hash(key) >> shift_);; slot = (slot + 1) & (capacity - 1)) {
        if (keys_[slot * words] == 0) {
          std::copy(key, key + words, &keys_[slot * words]);
          if (keepEdges_) slotState_[slot] = oldState[from];
          break;
        }
      }
    }
  }

  // The slot that holds a stored state.
  std::size_t SlotOf(const std::uint64_t* key) const {
    const std::size_t words = Words();
    std::size_t slot = static_cast<std::size_t>(Hash(key) >> shift_);
    while (!std::equal(key, key + words, &keys_[slot * words])) slot = (slot + 1) & (capacity_ - 1);
    return slot;
  }

  const std::uint64_t* StateAt(std::size_t i) const { return &chunks_[i / kChunk][(i % kChunk) * Words()]; }

  const SlideGraph& graph_;
  std::size_t words_;
  std::size_t maxStates_;
  bool keepEdges_;
  std::size_t capacity_ = 0;
  int shift_ = 0;
  std::vector<std::uint64_t> keys_;
  // The states in breadth-first order, in chunks so that growing never copies them.
  static constexpr std::size_t kChunk = std::size_t{1} << 16;
  std::vector<std::vector<std::uint64_t>> chunks_;
  std::size_t count_ = 0;
  std::vector<std::uint32_t> slotState_;   // slot → queue index, when edges are kept
  std::vector<std::uint32_t> edges_;
  std::vector<std::size_t> layerStarts_;   // queue index of each depth's first state
  static constexpr std::size_t kMostAhead = std::size_t{16} << 20;
  static constexpr std::size_t kMostKept = std::size_t{16} << 20;  // words: 128 MiB
  static constexpr std::size_t kAhead = 4;
  static constexpr std::size_t kRing = kAhead + 1;
  std::vector<std::uint64_t> ringKeys_;  // children of the states being looked up, kRing states of 4
  std::vector<std::uint64_t> ringHash_;
  std::vector<std::uint32_t> ringNext_;
  std::uint32_t goal_ = kNone;
};

// Calls work(search) with the search kind that fits the level's key.
template <class Work>
auto WithSearch(const SlideGraph& graph, std::size_t maxStates, bool keepEdges, Work&& work) {
  switch (graph.words) {
    case 1: { PackedSearch<1> s(graph, maxStates, keepEdges); return work(s); }
    case 2: { PackedSearch<2> s(graph, maxStates, keepEdges); return work(s); }
    case 3: { PackedSearch<3> s(graph, maxStates, keepEdges); return work(s); }
    case 4: { PackedSearch<4> s(graph, maxStates, keepEdges); return work(s); }
    default: { PackedSearch<0> s(graph, maxStates, keepEdges); return work(s); }
  }
}

template <class Search>
SolveResult RunSearch(Search& search) {
  SolveResult result;
  result.status = search.Run();
  result.states = search.States();
  if (result.status == SolveResult::Status::Solved) result.moves = search.Moves();
  result.bytes = search.Bytes();
  return result;
}

}  // namespace

SolveResult Solve(const Level& level, std::size_t maxStates) {
  const SlideGraph graph = BuildGraph(level);
  return WithSearch(graph, maxStates, false, [&](auto& search) { return RunSearch(search); });
}

StateSpace Explore(const Level& level, std::size_t maxStates) {
  const SlideGraph graph = BuildGraph(level);
  return WithSearch(graph, maxStates, true, [&](auto& search) {
    StateSpace space;
    const SolveResult result = RunSearch(search);
    space.status = result.status;
    space.states = result.states;
    space.bytes = result.bytes;
    space.moves = result.moves;
    if (space.status == SolveResult::Status::TooLarge) return space;

    // Backwards from the finished states over the reversed swipes: whatever is not reached is a trap.
    const auto& edges = search.Edges();
    const std::size_t n = space.states;
    std::vector<std::uint32_t> firstIn(n + 1, 0);
    for (std::uint32_t to : edges) {
      if (to != kNone) ++firstIn[to + 1];
    }
    for (std::size_t i = 0; i < n; ++i) firstIn[i + 1] += firstIn[i];
    std::vector<std::uint32_t> from(firstIn[n]);
    std::vector<std::uint32_t> fill(firstIn.begin(), firstIn.end() - 1);
    for (std::size_t e = 0; e < edges.size(); ++e) {
      if (edges[e] != kNone) from[fill[edges[e]]++] = static_cast<std::uint32_t>(e / 4);
    }
    std::vector<char> finishes(n, 0);
    std::vector<std::uint32_t> open;
    for (std::uint32_t i = 0; i < n; ++i) {
      if (search.StateIsFull(i)) {
        finishes[i] = 1;
        open.push_back(i);
      }
    }
    for (std::size_t head = 0; head < open.size(); ++head) {
      for (std::uint32_t k = firstIn[open[head]]; k < firstIn[open[head] + 1]; ++k) {
        if (!finishes[from[k]]) {
          finishes[from[k]] = 1;
          open.push_back(from[k]);
        }
      }
    }
    space.traps = n - open.size();

    // Along the shortest solution: how many different states each position's swipes lead to.
    std::uint32_t at = 0;
    std::size_t choices = 0;
    for (char letter : space.moves) {
      std::array<std::uint32_t, 4> seen{kNone, kNone, kNone, kNone};
      for (std::size_t d = 0; d < 4; ++d) {
        const std::uint32_t to = edges[at * 4 + d];
        if (to != kNone && to != at && std::find(seen.begin(), seen.end(), to) == seen.end()) {
          seen[d] = to;
          ++choices;
        }
      }
      const auto d = static_cast<std::size_t>(
          std::find(std::begin(kDirections), std::end(kDirections), *DirectionFromLetter(letter)) - std::begin(kDirections));
      at = edges[at * 4 + d];
    }
    space.branching = space.moves.empty() ? 0.0 : static_cast<double>(choices) / static_cast<double>(space.moves.size());
    return space;
  });
}

}  // namespace BW::LevelTools
