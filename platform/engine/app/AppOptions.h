#pragma once
// The program's command line:
//   --headless             null renderer, null audio, stepped clock
//   --frames N             run N frames and exit (headless: N steps of 1/60 s)
//   --open-url URL         a deep link delivered at launch
//   --screenshot PATH      save the last frame as a PNG before exiting (window only)
//   --size WxH             window size in points (default 540x960, portrait)
//   --fps N                target frame rate (default: the display's refresh rate)
// A malformed command line gives an error message naming the option and no options.

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AppOptions {
  bool headless = false;
  std::optional<long> frames;
  std::optional<std::string> openUrl;
  std::optional<std::string> screenshot;
  int width = 540;
  int height = 960;
  std::optional<int> fps;
  bool help = false;

  // Parses argv[1..]; on error returns nullopt and sets `error`.
  static std::optional<AppOptions> Parse(const std::vector<std::string>& args, std::string& error);
  static const char* Usage();
};

}  // namespace engine
