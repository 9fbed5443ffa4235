/*
 * Turns exceptions into text and lets a tool report whatever escapes its body as a line and exit
 * code 1.
 */
#include "utilities/ExceptionText.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace BW::Utilities {

std::string ExceptionText(const std::exception& error) {
  int status = 0;
  // std::exception is polymorphic, so typeid through the reference names the thrown type, not the
  // base.
  const char* mangled = typeid(error).name();
  // The demangler allocates its result with malloc, hence std::free as deleter. When it fails, the
  // mangled name is used.
  const std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  std::string text = status == 0 && demangled ? demangled.get() : mangled;
  text += ": ";
  text += error.what();
  return text;
}

std::string ExceptionText(const std::exception_ptr& error) {
  if (!error) {
    return "no exception";
  }
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& caught) {
    return ExceptionText(caught);
  } catch (...) {
    return "unknown exception";
  }
}

int RunTool(std::string_view tool, const std::function<int()>& body, std::ostream& err) {
  try {
    return body();
  } catch (...) {
    err << tool << ": " << ExceptionText(std::current_exception()) << "\n";
    return 1;
  }
}

}  // namespace BW::Utilities
