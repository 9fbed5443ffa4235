#pragma once
// The visual style of the play field: colour scheme, wall geometry, camera projection and paint
// height. Every setter stores a new value first and then raises its event once; setting the value
// it already has raises nothing. Not persisted: it starts from the game settings each time the
// Gameplay scene is bound.

#include "engine/core/Signal.h"
#include "screen/style/WallMeshType.h"
#include "screen/theme/ColorScheme.h"

namespace BW::Screen {

class IGameStyleModel {
 public:
  virtual ~IGameStyleModel() = default;
  virtual ColorScheme GetColorScheme() const = 0;
  virtual void SetColorScheme(ColorScheme value) = 0;
  virtual WallMeshType WallType() const = 0;
  virtual void SetWallType(WallMeshType value) = 0;
  virtual bool PerspectiveCamera() const = 0;
  virtual void SetPerspectiveCamera(bool value) = 0;
  virtual float PaintHeight() const = 0;
  virtual void SetPaintHeight(float value) = 0;

  engine::Signal<> ColorSchemeChanged;
  engine::Signal<> WallTypeChanged;
  engine::Signal<> PerspectiveCameraChanged;
  engine::Signal<> PaintHeightChanged;
};

}  // namespace BW::Screen
