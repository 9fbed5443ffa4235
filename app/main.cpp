// Placeholder entry point until the app shell lands: runs the headless frame loop briefly.
#include <cstdio>
#include <cstring>

#include "engine/core/FrameLoop.h"

int main(int argc, char** argv) {
  bool headless = false;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--headless") == 0) headless = true;
  engine::FrameLoop loop;
  loop.RunFor(1.0);
  std::printf("Slide Paint: the game screen is not built yet; ran %llu headless frames%s.\n",
              static_cast<unsigned long long>(loop.Time().frameCount), headless ? "" : " (window pending)");
  return 0;
}
