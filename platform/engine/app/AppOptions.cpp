/*
 * Reads the argument list once from left to right into an AppOptions that starts with the
 * defaults. The first bad argument ends the parse with a message and no options; a repeated option
 * replaces its earlier value.
 */
#include "engine/app/AppOptions.h"

#include <charconv>

namespace engine {

namespace {
// The whole text must be the number: "12a" stops before the end, an empty text has no digits and a
// value too large for T sets ec, so all three fail.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const auto* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}
}  // namespace

const char* AppOptions::Usage() {
  return "usage: slidepaint [--headless] [--frames N] [--open-url URL] [--screenshot PATH] [--size WxH] [--fps N]";
}

std::optional<AppOptions> AppOptions::Parse(const std::vector<std::string>& args, std::string& error) {
  AppOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument and moves i past it, so the loop does not read the value as an
    // option.
    const auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--frames") {
      long n = 0;
      if (!value(v)) return std::nullopt;
      // The comma operator sets the message first and then returns nullopt.
      if (!ParseNumber(v, n) || n < 0) return error = "--frames needs a whole number of frames, got \"" + v + "\"", std::nullopt;
      options.frames = n;
    } else if (arg == "--open-url") {
      if (!value(v)) return std::nullopt;
      options.openUrl = v;
    } else if (arg == "--screenshot") {
      if (!value(v)) return std::nullopt;
      options.screenshot = v;
    } else if (arg == "--size") {
      if (!value(v)) return std::nullopt;
      // Splits at the first x: "600x1000" gives 600 and 1000, while "600x10x0" fails because
      // "10x0" is not a number.
      const auto x = v.find('x');
      int w = 0, h = 0;
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) || w < 64 ||
          h < 64 || w > 16384 || h > 16384)
        return error = "--size needs WIDTHxHEIGHT between 64 and 16384, got \"" + v + "\"", std::nullopt;
      options.width = w;
      options.height = h;
    } else if (arg == "--fps") {
      int fps = 0;
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, fps) || fps < 0 || fps > 1000) return error = "--fps needs 0..1000, got \"" + v + "\"", std::nullopt;
      options.fps = fps;
    } else {
      error = "unknown option \"" + arg + "\"";
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace engine
