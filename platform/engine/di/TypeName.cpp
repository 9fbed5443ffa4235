/*
 * Turns a runtime type's mangled name into readable text with the C++ ABI's demangler.
 */
#include "engine/di/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string DemangledName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, so it must be released with free.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  if (status != 0 || !demangled) return type.name();
  return demangled.get();
}

}  // namespace engine
