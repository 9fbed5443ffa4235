#pragma once
// Level files and the levels manifest are read as JSON through here, so a refusal says what is
// wrong and where: an empty text, a UTF-16 text, a text that ends too early, a NUL byte, and for any
// other fault the parser's line and column and the member it was reading.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace BW::Gameplay {

// Parses `text` whole; never throws. On failure `out` is null and `error` reads
// "<source>: <what is wrong>[; in <member>]", the member written as level messages write it
// ("field"[2][0], "start_position".x).
bool ParseLevelJson(std::string_view text, std::string_view source, nlohmann::json& out, std::string& error);

}  // namespace BW::Gameplay
