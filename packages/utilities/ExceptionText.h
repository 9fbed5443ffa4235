#pragma once

#include <exception>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>

namespace BW::Utilities {

// The full text form of an exception: its demangled type name, ": " and its message.
std::string ExceptionText(const std::exception& error);
// The same for a captured exception; a non-standard exception reads "unknown exception".
std::string ExceptionText(const std::exception_ptr& error);

// For a tool's main(): the body's exit code, or 1 after "<tool>: <exception text>" on err when an
// exception escapes it, so no tool ends by std::terminate.
int RunTool(std::string_view tool, const std::function<int()>& body, std::ostream& err = std::cerr);

}  // namespace BW::Utilities
