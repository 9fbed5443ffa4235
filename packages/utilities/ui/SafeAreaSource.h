#pragma once
// The safe area pair. SafeAreaSource, on the root canvas, turns the screen's safe area (less a
// fixed top offset, always taken) into anchors shared by every instance; SafeArea, on any panel,
// follows them. The first source applies the safe area before its first frame; on a phone every
// source then re-applies it when its size changes and reports orientation changes; elsewhere
// (desktop) sources only report resolution changes.

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Signal.h"
#include "engine/input/Screen.h"
#include "engine/scene/Component.h"

namespace engine {
class Canvas;
class CanvasScaler;
class RectTransform;
}  // namespace engine

namespace BW::Utilities {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

class SafeAreaSource : public engine::Component {
 public:
  explicit SafeAreaSource(std::shared_ptr<const engine::Screen> screen) : screen_(std::move(screen)) {}

  // Canvas units taken off the top of the safe area.
  float minTopOffset = 48;

  static glm::vec2 AnchorMin() { return Shared().anchorMin; }
  static glm::vec2 AnchorMax() { return Shared().anchorMax; }
  static bool IsLandscape() { return Shared().isLandscape; }
  // Left, top, right and bottom insets in reference-resolution units.
  static glm::vec4 SafeAreaInPoints() { return Shared().safeAreaInPoints; }
  static engine::Signal<>& OrientationChanged();
  static engine::Signal<>& ResolutionChanged();
  static engine::Signal<>& SafeAreaUpdated();

  // Whether the per-frame checks follow the phone rules (orientation and safe area) or the desktop
  // ones (resolution only). Desktop builds leave it off.
  static inline bool mobilePlatform = false;
  // Back to the starting values (a restarted shell; tests).
  static void ResetShared();

 protected:
  void Awake() override;
  void Start() override;
  void Update(const engine::FrameTime& time) override;

 private:
  struct SharedState {
    bool screenChangeVarsInitialized = false;
    bool isAnchorsConfigured = false;
    ScreenOrientation lastOrientation = ScreenOrientation::Portrait;
    glm::vec2 lastResolution{0};
    glm::vec2 lastSafeArea{0};
    glm::vec2 anchorMin{0};
    glm::vec2 anchorMax{1};
    bool isLandscape = false;
    glm::vec4 safeAreaInPoints{0};
  };
  static SharedState& Shared();
  ScreenOrientation Orientation() const;
  glm::vec2 Resolution() const;
  void ApplySafeArea();

  std::shared_ptr<const engine::Screen> screen_;
  engine::Canvas* canvas_ = nullptr;
  engine::CanvasScaler* canvasScaler_ = nullptr;
  engine::RectTransform* rectTransform_ = nullptr;
};

// Keeps a panel's edges on the shared safe anchors.
class SafeArea : public engine::Component {
 public:
  bool hasTopSafeArea = true;
  bool hasBottomSafeArea = true;

  // Top follows AnchorMax, bottom AnchorMin (left and right come with them).
  void UpdateSafeArea();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::RectTransform* rectTransform_ = nullptr;
  engine::ScopedConnection subscription_;
};

}  // namespace BW::Utilities
