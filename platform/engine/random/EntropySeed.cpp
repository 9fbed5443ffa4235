#include "engine/random/EntropySeed.h"

#include <chrono>
#include <random>

#include "engine/random/RandomBits.h"

namespace engine {

std::uint64_t EntropySeed() {
  std::uint64_t seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  try {
    std::random_device device;
    seed ^= (static_cast<std::uint64_t>(device()) << 32) | device();
  } catch (...) {
    // No entropy device (a sandbox): the clocks alone still differ per run.
    seed ^= static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  }
  return SplitMix64(seed).Next();
}

}  // namespace engine
