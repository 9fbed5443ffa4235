#pragma once
// Readable C++ type names for error messages and logs ("BW::Core::PrefsSaveService", not "N2BW4Core...").

#include <string>
#include <typeinfo>

namespace engine {

// The demangled name of a type; falls back to the mangled name if the runtime cannot demangle it.
std::string DemangledName(const std::type_info& type);

// Cached per type; safe to call often.
template <class T>
const std::string& TypeName() {
  static const std::string name = DemangledName(typeid(T));
  return name;
}

}  // namespace engine
