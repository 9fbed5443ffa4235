/*
 * Turns the screen's safe area into anchors and hands them to the UI. Source components measure
 * the screen and write the result into one static state; Update compares the screen with the last
 * values stored there and raises static signals on a change. SafeArea components listen to
 * SafeAreaUpdated and copy the shared anchors onto their own rect.
 */
#include "utilities/ui/SafeAreaSource.h"

#include <glm/geometric.hpp>

#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace BW::Utilities {

SafeAreaSource::SharedState& SafeAreaSource::Shared() {
  static SharedState state;
  return state;
}

engine::Signal<>& SafeAreaSource::OrientationChanged() {
  static engine::Signal<> signal;
  return signal;
}
engine::Signal<>& SafeAreaSource::ResolutionChanged() {
  static engine::Signal<> signal;
  return signal;
}
engine::Signal<>& SafeAreaSource::SafeAreaUpdated() {
  static engine::Signal<> signal;
  return signal;
}

// Clears both once-only flags, so the next source seeds and applies again; the signals live
// outside this state and keep their connections.
void SafeAreaSource::ResetShared() { Shared() = SharedState{}; }

glm::vec2 SafeAreaSource::Resolution() const {
  return screen_ ? glm::vec2(screen_->Width(), screen_->Height()) : engine::Canvas::ScreenSize();
}

ScreenOrientation SafeAreaSource::Orientation() const {
  // The desktop screen reports no orientation; a wide window counts as landscape.
  const glm::vec2 r = Resolution();
  return r.x > r.y ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

void SafeAreaSource::Awake() {
  canvas_ = GetComponent<engine::Canvas>();
  canvasScaler_ = GetComponent<engine::CanvasScaler>();
  rectTransform_ = GetComponent<engine::RectTransform>();
  SharedState& s = Shared();
  // The first source records the current screen, so that Update does not take the starting values
  // for a change.
  if (!s.screenChangeVarsInitialized) {
    s.lastOrientation = Orientation();
    s.lastResolution = Resolution();
    const glm::vec4 area = screen_ ? screen_->SafeArea() : glm::vec4(0, 0, Resolution());
    s.lastSafeArea = {area.z, area.w};
    s.screenChangeVarsInitialized = true;
  }
}

void SafeAreaSource::Start() {
  SharedState& s = Shared();
  // The flag is shared, so only the first source to start applies the area here.
  if (s.isAnchorsConfigured) return;
  s.isAnchorsConfigured = true;
  ApplySafeArea();
}

void SafeAreaSource::ApplySafeArea() {
  SharedState& s = Shared();
  const glm::vec4 area = screen_ ? screen_->SafeArea() : glm::vec4(0, 0, Resolution());
  float height = area.w;
  const engine::Rect pixels = canvas_ ? canvas_->PixelRect() : engine::Rect{0, 0, Resolution().x, Resolution().y};
  const float scale = canvas_ ? canvas_->ScaleFactor() : 1.0f;
  // Converts the offset from canvas units to screen pixels: a canvas filling a 2000 px high screen
  // at scale 2 is 1000 units high, so an offset of 20 takes off 40 px.
  if (scale > 0 && pixels.height > 0) height -= minTopOffset * (Resolution().y / (pixels.height / scale));
  // An empty canvas would divide by zero; the previous anchors are kept instead.
  if (pixels.width > 0 && pixels.height > 0) {
    s.anchorMin = {area.x / pixels.width, area.y / pixels.height};
    s.anchorMax = {(area.x + area.z) / pixels.width, (area.y + height) / pixels.height};
  }
  const glm::vec2 reference = canvasScaler_ ? canvasScaler_->referenceResolution : Resolution();
  // Insets in the order left, top, right, bottom.
  s.safeAreaInPoints = {s.anchorMin.x * reference.x, (1 - s.anchorMax.y) * reference.y,
                        (1 - s.anchorMax.x) * reference.x, s.anchorMin.y * reference.y};
  // Raised last, because listeners read the anchors at once.
  SafeAreaUpdated()();
}

void SafeAreaSource::Update(const engine::FrameTime&) {
  SharedState& s = Shared();
  if (mobilePlatform) {
    const ScreenOrientation orientation = Orientation();
    if (orientation != s.lastOrientation) {
      s.lastOrientation = orientation;
      s.lastResolution = Resolution();
      s.isLandscape = orientation == ScreenOrientation::LandscapeLeft || orientation == ScreenOrientation::LandscapeRight;
      OrientationChanged()();
    }
    const glm::vec4 area = screen_ ? screen_->SafeArea() : glm::vec4(0, 0, Resolution());
    const glm::vec2 size{area.z, area.w};
    const glm::vec2 change = size - s.lastSafeArea;
    if (glm::dot(change, change) >= 1e-10f) {
      s.lastSafeArea = size;
      ApplySafeArea();
    }
    return;
  }
  const glm::vec2 resolution = Resolution();
  if (resolution != s.lastResolution) {
    s.lastResolution = resolution;
    s.isLandscape = resolution.x > resolution.y;
    ResolutionChanged()();
  }
}

void SafeArea::Awake() {
  rectTransform_ = GetComponent<engine::RectTransform>();
  UpdateSafeArea();
}

void SafeArea::OnEnable() {
  subscription_ = SafeAreaSource::SafeAreaUpdated().Connect([this] { UpdateSafeArea(); });
  // Catches up on changes signalled while this was disabled.
  UpdateSafeArea();
}

// The callback captures this, so it must not outlive the enabled period.
void SafeArea::OnDisable() { subscription_.Disconnect(); }

void SafeArea::UpdateSafeArea() {
  if (!rectTransform_) return;
  if (hasTopSafeArea) rectTransform_->SetAnchorMax(SafeAreaSource::AnchorMax());
  if (hasBottomSafeArea) rectTransform_->SetAnchorMin(SafeAreaSource::AnchorMin());
}

}  // namespace BW::Utilities
