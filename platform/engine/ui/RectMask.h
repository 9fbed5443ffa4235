#pragma once
// Clips the graphics below its node to its rectangle, for drawing and for the pointer. Scroll view
// viewports carry one.

#include "engine/scene/Component.h"

namespace engine {

class RectMask : public Component {};

}  // namespace engine
