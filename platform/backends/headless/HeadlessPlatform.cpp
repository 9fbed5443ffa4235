/*
 * Joins a null renderer, null audio and scripted input to an AppRunner and steps it for a bounded
 * number of frames.
 */
#include "backends/headless/HeadlessPlatform.h"

namespace engine {

HeadlessPlatform::HeadlessPlatform(FrameLoop& loop, Input& input, AppLifecycle& lifecycle, Screen& screen, int widthPx,
                                   int heightPx)
    : renderer_(widthPx, heightPx),
      audioBackend_(std::make_shared<NullAudioBackend>()),
      audio_(AudioSystem::Create(audioBackend_)),
      runner_(loop, input, script_, renderer_, audio_, lifecycle, screen),
      lifecycle_(lifecycle) {
  screen.SetSize(widthPx, heightPx);
}

long HeadlessPlatform::Run(long frames, double dt) {
  long ran = 0;
  // The quit flag is read before each frame, so the frame that raises it still completes and is
  // counted.
  for (; ran < frames && !lifecycle_.IsQuitRequested(); ++ran) runner_.RunFrame(dt);
  return ran;
}

}  // namespace engine
