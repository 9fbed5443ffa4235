#pragma once
// What the game knows about the screen: its size in pixels, its density, the safe area and the
// display's refresh rate. The front end refreshes it every frame (the window may be resized or
// moved to another display); views read it.
//
// Density: platforms often report 0 or nothing for desktop displays, and a swipe threshold in
// inches divided by 0 makes every still finger a move. Dpi() therefore never returns 0: an unknown,
// zero, negative or absurd value gives kFallbackDpi.

#include <glm/vec4.hpp>

namespace engine {

inline constexpr float kFallbackDpi = 160.0f;  // the phone baseline density

// The density to use for a reported value.
float EffectiveDpi(float reported);

class Screen {
 public:
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Effective density, never 0 (see above).
  float Dpi() const { return EffectiveDpi(reportedDpi_); }
  float ReportedDpi() const { return reportedDpi_; }
  // Pixels per inch of a length in inches, through Dpi().
  float InchesToPixels(float inches) const { return inches * Dpi(); }
  // x, y, width, height in pixels (origin bottom-left); the whole screen unless a notch is set.
  glm::vec4 SafeArea() const { return safeArea_.z > 0 && safeArea_.w > 0 ? safeArea_ : glm::vec4(0, 0, width_, height_); }
  // The display's refresh rate in Hz; 0 when unknown.
  int RefreshRate() const { return refreshRate_; }

  void SetSize(int width, int height) { width_ = width, height_ = height; }
  void SetReportedDpi(float dpi) { reportedDpi_ = dpi; }
  void SetSafeArea(glm::vec4 area) { safeArea_ = area; }
  void SetRefreshRate(int hz) { refreshRate_ = hz; }

 private:
  int width_ = 1080;
  int height_ = 1920;
  float reportedDpi_ = 0;
  glm::vec4 safeArea_{0};
  int refreshRate_ = 0;
};

}  // namespace engine
