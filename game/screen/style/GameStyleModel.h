/*
 * Holds the play field's style in four plain members and tells listeners when one changes. The
 * setters share one helper that compares, stores and raises, so they all keep the same order. The
 * signals live in the interface, so listeners need not know this class.
 */
#pragma once

#include "screen/style/IGameStyleModel.h"

namespace BW::Screen {

class GameStyleModel final : public IGameStyleModel {
 public:
  // The style a Gameplay scene starts with (the game settings' DefaultGameStyleSettings).
  struct InitSettings {
    // Qualified because the member's own name hides the type's inside this struct.
    Screen::ColorScheme ColorScheme = Screen::ColorScheme::Light;
    WallMeshType WallType = WallMeshType::Default;
    bool PerspectiveCamera = false;
    float PaintHeight = 0.5f;
    friend bool operator==(const InitSettings&, const InitSettings&) = default;
  };

  // Stores the starting values directly, so construction raises no signal.
  explicit GameStyleModel(const InitSettings& settings)
      : scheme_(settings.ColorScheme),
        wallType_(settings.WallType),
        perspective_(settings.PerspectiveCamera),
        paintHeight_(settings.PaintHeight) {}

  ColorScheme GetColorScheme() const override { return scheme_; }
  void SetColorScheme(ColorScheme value) override { Change(scheme_, value, ColorSchemeChanged); }
  WallMeshType WallType() const override { return wallType_; }
  void SetWallType(WallMeshType value) override { Change(wallType_, value, WallTypeChanged); }
  bool PerspectiveCamera() const override { return perspective_; }
  void SetPerspectiveCamera(bool value) override { Change(perspective_, value, PerspectiveCameraChanged); }
  float PaintHeight() const override { return paintHeight_; }
  // Exact comparison: any other float, however close, is a change.
  void SetPaintHeight(float value) override { Change(paintHeight_, value, PaintHeightChanged); }

 private:
  template <class T>
  static void Change(T& field, T value, const engine::Signal<>& changed) {
    // Also ends recursion: a handler that sets the same value again returns here.
    if (field == value) return;
    field = value;
    // Raised after storing, so a handler calling the getter reads the new value.
    changed.Raise();
  }

  ColorScheme scheme_;
  WallMeshType wallType_;
  bool perspective_;
  float paintHeight_;
};

}  // namespace BW::Screen
