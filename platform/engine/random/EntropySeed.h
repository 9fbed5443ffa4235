#pragma once

#include <cstdint>

namespace engine {

// A seed from the OS entropy source mixed with the clock, for generators that should differ per run.
std::uint64_t EntropySeed();

}  // namespace engine
