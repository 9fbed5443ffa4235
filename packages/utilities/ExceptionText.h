#pragma once

#include <exception>
#include <string>

namespace BW::Utilities {

// The full text form of an exception: its demangled type name, ": " and its message.
std::string ExceptionText(const std::exception& error);
// The same for a captured exception; a non-standard exception reads "unknown exception".
std::string ExceptionText(const std::exception_ptr& error);

}  // namespace BW::Utilities
