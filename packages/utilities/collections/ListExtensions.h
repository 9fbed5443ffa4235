#pragma once
// Operations on indexable lists (std::vector and the like) shared by gameplay and meta features.

#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "engine/random/IRandom.h"
#include "engine/random/SeededRandom.h"

namespace BW::Utilities {

namespace detail {
inline int Draw(engine::IRandom& random, int count) { return random.Range(0, count); }
inline int Draw(engine::SeededRandom& random, int count) { return random.Next(0, count); }
}  // namespace detail

// Forward Fisher-Yates with exactly one draw per element (the last is always 0 but is still taken),
// so a seeded generator deals the same permutation on every run and build.
template <class List, class Random>
void Shuffle(List& list, Random& random) {
  const int count = static_cast<int>(std::size(list));
  for (int i = 0; i < count; ++i) {
    const int r = detail::Draw(random, count - i);
    if (r != 0) {
      using std::swap;
      swap(list[i], list[i + r]);
    }
  }
}

// A uniformly chosen element and its index; a one-element list takes no draw. An empty list is a
// programming error (std::out_of_range).
template <class List>
auto& GetRandomItem(List& list, engine::IRandom& random, int& index) {
  if (std::size(list) == 0) {
    throw std::out_of_range("List needs at least one entry to call Random()");
  }
  index = std::size(list) == 1 ? 0 : random.Range(0, static_cast<int>(std::size(list)));
  return list[index];
}

template <class List>
auto& GetRandomItem(List& list, engine::IRandom& random) {
  int index = 0;
  return GetRandomItem(list, random, index);
}

// One draw from the seeded generator, taken also for an empty list so the sequence of a seed does
// not depend on it; an empty list is then a programming error (std::out_of_range), as above.
template <class List>
auto& GetRandomItem(List& list, engine::SeededRandom& random) {
  const int index = random.Next(static_cast<int>(std::size(list)));
  if (std::size(list) == 0) throw std::out_of_range("List needs at least one entry to call Random()");
  return list[index];
}

// Moves the element at oldIndex so that it ends at newIndex, counted after its removal.
template <class List>
void MoveItem(List& list, std::size_t oldIndex, std::size_t newIndex) {
  auto item = std::move(list[oldIndex]);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(oldIndex));
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(newIndex), std::move(item));
}

// Enqueues every element of the collection in its order.
template <class Queue, class Collection>
void EnqueueRange(Queue& queue, const Collection& collection) {
  for (const auto& item : collection) queue.push(item);
}

}  // namespace BW::Utilities
