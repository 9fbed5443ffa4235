#pragma once

#include <string>
#include <string_view>

namespace BW::Utilities {

// The text with its first letter in upper case and the rest unchanged. Letters of the Latin-1,
// Greek and Cyrillic blocks are raised as well as ASCII ones, since our locales
// use them. An empty text is a programming error (std::out_of_range).
std::string Capitalize(std::string_view text);

// Whether the text is well-formed UTF-8: no stray continuation bytes, no cut sequences, no
// overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

}  // namespace BW::Utilities
