#pragma once
// The one exception type of the container: a wiring mistake (an unbound type, a cycle, an undeclared
// signal) is a programming error and is never caught by the game.

#include <stdexcept>

namespace engine {

class ContainerError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

}  // namespace engine
