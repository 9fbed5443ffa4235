/*
 * Drives an Input with hand-made events, frame by frame, and checks what it reports about keys,
 * touches, the mouse and the wheel; the last test covers the density and safe-area fallbacks of
 * Screen. Each Input test calls BeginFrame, feeds events and then asks. That order matters because
 * presses, touch phases and scroll sums belong to the frame in which they were fed. Ids, positions
 * and the synthetic flag are whatever the test passes in.
 */
#include "engine/input/Input.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/input/Screen.h"

namespace engine {
namespace {

using Type = InputEvent::Type;

InputEvent Finger(Type type, int id, glm::vec2 at) { return InputEvent::Pointer(type, PointerDevice::Touch, id, at); }
InputEvent Mouse(Type type, glm::vec2 at, bool synthetic = false) {
  return InputEvent::Pointer(type, PointerDevice::Mouse, 0, at, synthetic);
}

TEST(Input, KeysAreDownForOneFrameAndRepeatsAreNotNewPresses) {
  Input input;
  input.BeginFrame();
  input.Feed(InputEvent::Key(Type::KeyDown, KeyCode::W));
  input.Feed(InputEvent::Key(Type::KeyDown, KeyCode::D));
  EXPECT_TRUE(input.GetKeyDown(KeyCode::W));
  EXPECT_TRUE(input.GetKeyDown(KeyCode::D));
  EXPECT_FALSE(input.GetKeyDown(KeyCode::A));
  input.BeginFrame();
  // No KeyUp came in between, so W is still held from the frame before; a second KeyDown must
  // leave GetKey true without raising GetKeyDown again.
  input.Feed(InputEvent::Key(Type::KeyDown, KeyCode::W));  // auto-repeat
  EXPECT_FALSE(input.GetKeyDown(KeyCode::W));
  EXPECT_TRUE(input.GetKey(KeyCode::W));
  input.Feed(InputEvent::Key(Type::KeyUp, KeyCode::W));
  EXPECT_TRUE(input.GetKeyUp(KeyCode::W));
  input.BeginFrame();
  input.Feed(InputEvent::Key(Type::KeyDown, KeyCode::Escape));
  EXPECT_TRUE(input.BackPressed());
  input.BeginFrame();
  EXPECT_FALSE(input.BackPressed());
}

TEST(Input, OneFingerIsOneFirstTouchEvenWhenThePlatformEchoesItAsAMouse) {
  Input input;
  input.BeginFrame();
  input.Feed(Finger(Type::PointerDown, 7, {100, 200}));
  // The last argument marks the event as synthetic, so it must neither press the mouse button nor
  // add a second touch beside finger 7.
  input.Feed(Mouse(Type::PointerDown, {100, 200}, true));  // SDL's echo
  ASSERT_TRUE(input.FirstTouch());
  EXPECT_EQ(input.FirstTouch()->fingerId, 7);
  EXPECT_EQ(input.FirstTouch()->phase, TouchPhase::Began);
  EXPECT_FALSE(input.GetMouseButtonDown(0));
  EXPECT_EQ(input.TouchCount(), 1);

  // The second entry repeats the first position, so a move event that goes nowhere must read as
  // Stationary. The last step runs from (130, 200) to (150, 260), which gives the delta (20, 60)
  // checked after the loop.
  const std::pair<glm::vec2, TouchPhase> frames[] = {
      {{130, 200}, TouchPhase::Moved}, {{130, 200}, TouchPhase::Stationary}, {{150, 260}, TouchPhase::Moved}};
  for (const auto& [to, phase] : frames) {
    input.BeginFrame();
    input.Feed(Finger(Type::PointerMove, 7, to));
    input.Feed(Mouse(Type::PointerMove, to, true));
    EXPECT_EQ(input.FirstTouch()->phase, phase);
    EXPECT_EQ(input.FirstTouch()->position, to);
  }
  EXPECT_EQ(input.FirstTouch()->deltaPosition, glm::vec2(20, 60));
  input.BeginFrame();
  input.Feed(Finger(Type::PointerUp, 7, {150, 260}));
  EXPECT_EQ(input.FirstTouch()->phase, TouchPhase::Ended);
  input.BeginFrame();
  EXPECT_FALSE(input.FirstTouch());
  EXPECT_EQ(input.TouchCount(), 0);
}

TEST(Input, TheMouseStandsInForATouchAndATapWithinOneFrameIsNotLost) {
  struct Case {
    const char* name;
    PointerDevice device;
  };
  for (const Case& c : {Case{"mouse", PointerDevice::Mouse}, Case{"touch", PointerDevice::Touch}}) {
    Input input;
    input.BeginFrame();
    input.Feed(InputEvent::Pointer(Type::PointerDown, c.device, 0, {10, 10}));
    // Down and up arrive in the same frame. Began must show now and Ended in the next frame, so
    // that code polling once per frame sees both.
    input.Feed(InputEvent::Pointer(Type::PointerUp, c.device, 0, {10, 10}));
    ASSERT_TRUE(input.FirstTouch()) << c.name;
    EXPECT_EQ(input.FirstTouch()->phase, TouchPhase::Began) << c.name;
    input.BeginFrame();
    ASSERT_TRUE(input.FirstTouch()) << c.name;
    EXPECT_EQ(input.FirstTouch()->phase, TouchPhase::Ended) << c.name;
    input.BeginFrame();
    EXPECT_FALSE(input.FirstTouch()) << c.name;
  }
}

TEST(Input, TheEarliestFingerStaysFirstAndLosingFocusCancels) {
  Input input;
  input.BeginFrame();
  input.Feed(Finger(Type::PointerDown, 1, {0, 0}));
  input.BeginFrame();
  input.Feed(Finger(Type::PointerDown, 2, {50, 50}));
  // Not synthetic, so the button registers, yet the touch count stays at the two fingers.
  input.Feed(Mouse(Type::PointerDown, {5, 5}));  // a real mouse while a finger is down
  EXPECT_EQ(input.FirstTouch()->fingerId, 1);
  EXPECT_EQ(input.TouchCount(), 2);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  input.BeginFrame();
  input.ReleaseAll();
  EXPECT_EQ(input.FirstTouch()->phase, TouchPhase::Canceled);
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  input.BeginFrame();
  EXPECT_EQ(input.TouchCount(), 0);
  EXPECT_FALSE(input.FirstTouch());
}

TEST(Input, WithMultiTouchOffASecondFingerIsIgnoredForItsWholeLife) {
  Input input;
  input.SetMultiTouchEnabled(false);
  input.BeginFrame();
  input.Feed(Finger(Type::PointerDown, 1, {0, 0}));
  // Finger 2 lands while finger 1 is down. It has to stay ignored until it lifts, or its later
  // move could surface as a touch that never began.
  input.Feed(Finger(Type::PointerDown, 2, {50, 50}));
  EXPECT_EQ(input.TouchCount(), 1);
  input.BeginFrame();
  input.Feed(Finger(Type::PointerUp, 1, {0, 0}));
  input.Feed(Finger(Type::PointerMove, 2, {60, 60}));
  EXPECT_EQ(input.FirstTouch()->phase, TouchPhase::Ended);
  input.BeginFrame();
  input.Feed(Finger(Type::PointerUp, 2, {60, 60}));  // the ignored finger lifts: nothing to end
  EXPECT_EQ(input.TouchCount(), 0);
  input.Feed(Finger(Type::PointerDown, 3, {9, 9}));  // once no finger is down, the next one counts
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.FirstTouch()->fingerId, 3);
}

TEST(Input, WheelTurnsAddUpWithinAFrameAndLastOneFrame) {
  Input input;
  input.BeginFrame();
  input.Feed(InputEvent::Scrolled({0, 1}));
  input.Feed(InputEvent::Scrolled({0.5f, 2}));
  EXPECT_EQ(input.MouseScrollDelta(), glm::vec2(0.5f, 3));
  input.BeginFrame();
  EXPECT_EQ(input.MouseScrollDelta(), glm::vec2(0));
}

TEST(Screen, UnknownOrZeroDensityFallsBack) {
  // Zero, -1, NaN and 1e6 fall outside the accepted 20 to 2000 and give the fallback; 96 and 401
  // pass unchanged.
  const std::pair<float, float> cases[] = {{0, kFallbackDpi}, {-1, kFallbackDpi}, {std::nanf(""), kFallbackDpi},
                                          {1e6f, kFallbackDpi}, {96, 96}, {401, 401}};
  for (const auto& [reported, expected] : cases) EXPECT_EQ(EffectiveDpi(reported), expected) << reported;
  Screen screen;
  screen.SetReportedDpi(0);
  EXPECT_FLOAT_EQ(screen.InchesToPixels(0.2f), 0.2f * kFallbackDpi);
  screen.SetSize(800, 600);
  // No safe area was set, so its stored width and height are zero and the whole screen is
  // returned.
  EXPECT_EQ(screen.SafeArea(), glm::vec4(0, 0, 800, 600));
}

}  // namespace
}  // namespace engine
