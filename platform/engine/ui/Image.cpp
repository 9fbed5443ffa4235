#include "engine/ui/Image.h"

#include <algorithm>

namespace engine {

float Image::EffectiveFill() const { return type == Type::Filled ? std::clamp(fillAmount, 0.0f, 1.0f) : 1.0f; }

}  // namespace engine
