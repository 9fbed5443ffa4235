#pragma once
// What the tile views ask of the feedback service: one call per reaction. The numbers are the
// feedback service's own FeedbackType values, so an adapter over it is a cast.

#include <cstdint>

namespace BW::Screen {

enum class TileFeedbackType : std::int32_t {
  TileButtonDown = 46,
  TileButtonUp = 47,
  TileCorner = 48,
  TileSticky = 49,
  TilePortal = 50,
};

class ITileFeedback {
 public:
  virtual ~ITileFeedback() = default;
  virtual void Feedback(TileFeedbackType type) = 0;
};

}  // namespace BW::Screen
