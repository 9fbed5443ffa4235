/*
 * Drives the service through a real Input and FrameLoop and compares the signals it raises with
 * expected text. A frame is simulated as BeginFrame, Feed, then Step; the order matters because
 * Poll runs inside Step and reads what was fed before it.
 */
#include "ui/UserInputService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace BW::Services::InputService {
namespace {

using engine::InputEvent;
using Type = engine::InputEvent::Type;

// The left half of the screen is covered by UI.
bool OverUi(glm::vec2 p) { return p.x < 500; }

// In these pointer helpers just x varies: below 500 it falls on the UI half, so 100 is a UI press
// and 800 a world press.
InputEvent MouseDown(float x) { return InputEvent::Pointer(Type::PointerDown, engine::PointerDevice::Mouse, 0, {x, 100}); }
InputEvent MouseUp(float x) { return InputEvent::Pointer(Type::PointerUp, engine::PointerDevice::Mouse, 0, {x, 100}); }
InputEvent MouseMove(float x) { return InputEvent::Pointer(Type::PointerMove, engine::PointerDevice::Mouse, 0, {x, 100}); }
InputEvent TouchDown(float x) { return InputEvent::Pointer(Type::PointerDown, engine::PointerDevice::Touch, 1, {x, 100}); }
InputEvent TouchUp(float x) { return InputEvent::Pointer(Type::PointerUp, engine::PointerDevice::Touch, 1, {x, 100}); }
InputEvent Back() { return InputEvent::Key(Type::KeyDown, engine::KeyCode::Escape); }

TEST(UserInputServiceTest, PerFrameRules) {
  // An empty list in frames is a frame without input. "tap world||released worldReleased" reads as
  // two signals in the first frame, none in the second and two in the third.
  struct Case {
    const char* name;
    std::vector<std::vector<InputEvent>> frames;
    const char* events;  // per frame, separated by "|"
    bool worldTapAtEnd;
  };
  // In the mouse case with both events in one frame, the press branch wins and the release is
  // dropped. The tap stays in process through the empty frame and the second press, until the
  // fourth frame's release ends it. A touch differs: its release shows up one frame later by
  // itself.
  const Case cases[] = {
      {"a world press and its release", {{MouseDown(800)}, {}, {MouseUp(800)}}, "tap world||released worldReleased", false},
      {"a press over the UI raises no world event", {{MouseDown(100)}, {MouseUp(100)}}, "tap|released", false},
      {"a press over the UI released over the world stays a UI press",
       {{MouseDown(100)}, {MouseMove(800)}, {MouseUp(800)}}, "tap||released", false},
      {"a press and release in one frame: only the press; the world tap waits for the next release",
       {{MouseDown(800), MouseUp(800)}, {}, {MouseDown(800)}, {MouseUp(800)}}, "tap world||tap world|released worldReleased", false},
      {"a quick touch reports its release the frame after", {{TouchDown(800), TouchUp(800)}, {}}, "tap world|released worldReleased",
       false},
      {"the back key comes before the pointer", {{MouseDown(800), Back()}}, "back tap world", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::FrameLoop loop;
    engine::Input input;
    UserInputService service(input, OverUi, loop);
    std::string events;
    // Declared after the service and the string, so it is destroyed first and no handler outlives
    // what it captures.
    engine::ConnectionBag bag;
    const auto record = [&](engine::Signal<>& s, const char* what) {
      // A space goes in just between signals of the same frame: "tap" becomes "tap world", while
      // after "|" the next word follows directly.
      bag += s.Connect([&events, what] { events += (events.empty() || events.back() == '|' ? "" : " ") + std::string(what); });
    };
    record(service.OnNativeExitButtonPressed, "back");
    record(service.OnTap, "tap");
    record(service.OnWorldTap, "world");
    record(service.OnTapReleased, "released");
    record(service.OnWorldTapReleased, "worldReleased");
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      if (i > 0) events += "|";
      input.BeginFrame();
      for (const auto& e : c.frames[i]) input.Feed(e);
      loop.Step(0.01);
    }
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(service.IsWorldTapInProcess(), c.worldTapAtEnd);
  }
}

// The press at x 600 fixes StartPos, and the move to 650 changes the current position alone, which
// gives a shift of 50.
TEST(UserInputServiceTest, PositionsAndDispose) {
  engine::FrameLoop loop;
  engine::Input input;
  UserInputService service(input, OverUi, loop);
  int taps = 0;
  auto tap = service.OnTap.Connect([&] { ++taps; });
  input.BeginFrame();
  input.Feed(MouseDown(600));
  loop.Step(0.01);
  input.BeginFrame();
  input.Feed(MouseMove(650));
  loop.Step(0.01);
  EXPECT_EQ(service.StartPos(), glm::vec2(600, 100));
  EXPECT_EQ(service.Shift(), glm::vec2(50, 0));
  service.Dispose();
  input.BeginFrame();
  input.Feed(MouseUp(650));
  input.Feed(MouseDown(650));
  loop.Step(0.01);
  // Had the last step still been polled, the new press would have raised the count to 2.
  EXPECT_EQ(taps, 1);
}

}  // namespace
}  // namespace BW::Services::InputService
