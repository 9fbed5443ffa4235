// The tile views, the key and the hint arrow on a stepped frame loop, driven by their models.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/TweenManager.h"
#include "gameplay/DirectionHint.h"
#include "gameplay/GameplayTestFixture.h"
#include "screen/ScreenTestSupport.h"
#include "screen/tiles/TileViewFactory.h"

namespace BW::Screen {
namespace {

using Gameplay::GridVector;

// Exact binary steps, so 3 s and 0.6 s land on frames.
constexpr double kDt = 1.0 / 128.0;

// Screen pixels are world x and z times 100; the depth is the height below 10.
struct FlatProjection final : IWorldScreenProjection {
  // The two mappings are exact inverses, so a flight's end can be worked out by hand: world (2, 0,
  // 7) becomes screen (200, 700) at depth 10, and going back gives (2, 0, 7) again.
  glm::vec3 WorldToScreenPoint(glm::vec3 p) const override { return {p.x * 100, p.z * 100, 10 - p.y}; }
  glm::vec3 ScreenToWorldPoint(glm::vec3 s) const override { return {s.x / 100, 10 - s.z, s.y / 100}; }
};

// A scene on a borrowed loop, with a recording feedback and the flat projection wired into a
// factory. The loop comes from outside so that a test can run its views on the same clock as its
// game model.
struct Views {
  explicit Views(engine::FrameLoop& loop) : loop(loop), tweens(loop) {
    scene.Attach(loop);
    root = &scene.CreateNode("Field");
  }
  // Steps whole frames until at least `seconds` have passed, so a length that is no multiple of
  // 1/128 s rounds up: 0.05 s is 6.4 frames and runs 7. The 1e-9 keeps an exact multiple from
  // gaining an extra frame.
  void Run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kDt) loop.Step(kDt);
  }
  engine::FrameLoop& loop;
  engine::TweenManager tweens;
  engine::Scene scene;
  Testing::RecordingFeedback feedback;
  FlatProjection camera;
  std::shared_ptr<ServiceMenu::DebugOptions> options = std::make_shared<ServiceMenu::DebugOptions>();
  // The options pointer is copied here, so `options` must be declared above, and assigning it
  // later does not reach this factory.
  TileViewFactory factory{TileViewServices{&feedback, options, &camera}};
  engine::Node* root;
};

// The loop is declared first because the views keep a reference to it: it is built before them and
// destroyed after them.
struct LoopAndViews {
  engine::FrameLoop loop;
  Views views{loop};
};

// Each case builds a model with its view, fills in a probe that describes the view as text, and
// returns the action that raises the model's event. The loop below reads the probe before and
// after that action.
TEST(TileViews, EachViewReactsToItsModelsEvents) {
  struct Case {
    const char* name;
    std::function<std::function<void()>(Views&, std::function<std::string()>&)> setUp;  // returns the event
    std::string before, after;
    // Compared as a whole, in order, so an empty list means the event must raise no feedback at
    // all.
    std::vector<FeedbackType> feedback;
  };
  using F = FeedbackType;
  const Case cases[] = {
      {"sticky passed",
       [](Views& v, std::function<std::string()>& look) {
         auto model = std::make_shared<Gameplay::StickyTileModel>(GridVector{1, 1});
         auto& view = v.factory.CreateSticky(v.scene, v.root, model);
         // States are compared by their number: 0 is how the tile starts and 1 is Passed.
         auto* states = view.GetComponent<TileStateView>();
         look = [states] { return std::to_string(states->State()); };
         return [model] { model->Pass(); };
       },
       "0", "1", {}},
      {"corner bounced",
       [](Views& v, std::function<std::string()>& look) {
         auto model = std::make_shared<Gameplay::CornerTileModel>(GridVector{1, 1}, Gameplay::CornerType::TopLeft);
         auto& view = v.factory.CreateCorner(v.scene, v.root, model);
         // The bounce is visible only as a running timeline, so the probe asks whether it plays.
         auto* timeline = view.GetComponent<engine::TweenTimeline>();
         look = [timeline] { return timeline->IsPlaying() ? "bouncing" : "still"; };
         return [model] { model->Bounce(); };
       },
       "still", "bouncing", {F::TileCorner}},
      {"button activated",
       [](Views& v, std::function<std::string()>& look) {
         auto model = std::make_shared<Gameplay::ButtonTileModel>(GridVector{1, 1});
         auto& view = v.factory.CreateButton(v.scene, v.root, model);
         // Activating without a press takes the button straight from 0 to 2; the next case shows
         // that 1 is where it lands after a drop.
         look = [&view] { return std::to_string(static_cast<int>(view.GetState())); };
         return [model] { model->Activate(); };
       },
       "0", "2", {F::TileButtonUp}},
      {"button pressed, raised and dropped",
       [](Views& v, std::function<std::string()>& look) {
         auto model = std::make_shared<Gameplay::ButtonTileModel>(GridVector{1, 1});
         auto& view = v.factory.CreateButton(v.scene, v.root, model);
         auto* states = view.GetComponent<TileStateView>();
         look = [states] { return std::to_string(states->State()); };
         // All three changes come within one frame. The press adds no feedback of its own, and
         // after the drop the button rests at 1 (passed), not back at 0.
         return [model] {
           model->Press();
           model->Activate();
           model->Deactivate();
         };
       },
       "0", "1", {F::TileButtonUp, F::TileButtonDown}},
      {"portal entered",
       [](Views& v, std::function<std::string()>& look) {
         auto model = std::make_shared<Gameplay::PortalTileModel>(3, GridVector{1, 1});
         auto& view = v.factory.CreatePortal(v.scene, v.root, model);
         auto* animator = view.GetNode().GetComponentInChildren<engine::Animator>();
         // The node path is part of what the test relies on: the result is used without a null
         // check, so renaming the node in the factory breaks this case.
         auto* burst = view.GetNode().Find("Look/ActiveParticles")->GetComponent<engine::ParticleEmitter>();
         look = [animator, burst] {
           // Both effects are joined into one text, so the case fails if either the animation
           // trigger or the particle burst is missing.
           return std::string(animator->IsTriggerSet("Enter") ? "Enter" : "-") + (burst->System().IsPlaying() ? "+burst" : "");
         };
         return [model] { model->EnterBall(); };
       },
       "-", "Enter+burst", {F::TilePortal}},
      {"portal exited",
       [](Views& v, std::function<std::string()>& look) {
         auto model = std::make_shared<Gameplay::PortalTileModel>(3, GridVector{1, 1});
         auto& view = v.factory.CreatePortal(v.scene, v.root, model);
         auto* animator = view.GetNode().GetComponentInChildren<engine::Animator>();
         look = [animator] { return animator->IsTriggerSet("Exit") ? "Exit" : "-"; };
         // Leaving a portal sets its trigger but raises no feedback, so a trip through a pair
         // sounds once, on entry.
         return [model] { model->ExitBall(); };
       },
       "-", "Exit", {}},
      {"x3 collected",
       [](Views& v, std::function<std::string()>& look) {
         auto model = std::make_shared<Gameplay::X3TileModel>(GridVector{1, 1});
         auto& view = v.factory.CreateX3(v.scene, v.root, model);
         // A node reference is kept instead of the view because collecting removes the view. The
         // reference turns false once the node is gone, which the probe must check before it looks
         // through it.
         auto node = view.GetNode().GetRef();
         look = [node] { return !node ? "gone" : node->IsDestroyRequested() ? "going" : "there"; };
         // Collecting only requests the destruction. No frame runs before the probe reads again,
         // so the expected answer is "going" and not yet "gone".
         return [model] { model->Collect(); };
       },
       "there", "going", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new loop and scene for each case, so that the recorded feedback starts empty.
    LoopAndViews lv;
    std::function<std::string()> look;
    auto raise = c.setUp(lv.views, look);
    // One frame lets the new view settle before its first reading. None runs after the event, so
    // the views have to react inside the model's signal, not in a later update.
    lv.loop.Step(kDt);
    EXPECT_EQ(look(), c.before);
    raise();
    EXPECT_EQ(look(), c.after);
    EXPECT_EQ(lv.views.feedback.raised, c.feedback);
  }
}

TEST(TileViews, ViewsDisabledStopListeningAndShowTheirModelWhenEnabledAgain) {
  LoopAndViews lv;
  auto sticky = std::make_shared<Gameplay::StickyTileModel>(GridVector{1, 1});
  auto& view = lv.views.factory.CreateSticky(lv.views.scene, lv.views.root, sticky);
  auto corner = std::make_shared<Gameplay::CornerTileModel>(GridVector{2, 1}, Gameplay::CornerType::TopLeft);
  lv.views.factory.CreateCorner(lv.views.scene, lv.views.root, corner);
  // Switching off the root reaches both views through the hierarchy; neither is disabled directly.
  lv.views.root->SetActive(false);
  sticky->Pass();
  corner->Bounce();
  EXPECT_TRUE(lv.views.feedback.raised.empty());
  lv.views.root->SetActive(true);
  // The pass was missed while the view was off, so the state can only be right if enabling reads
  // the model again. It is checked without a frame in between.
  EXPECT_EQ(view.GetComponent<TileStateView>()->State(), static_cast<int>(StickyTile::State::Passed));
}

// Checked in two halves: first the angle alone, on a bare rotation node, then the real mesh, so
// that a wedge modelled in the wrong corner is caught even when the angle is right.
TEST(TileViews, CornerTurnsToShowItsWalls) {
  const std::pair<Gameplay::CornerType, float> cases[] = {{Gameplay::CornerType::TopLeft, 0},
                                                          {Gameplay::CornerType::TopRight, 90},
                                                          {Gameplay::CornerType::BottomLeft, 270},
                                                          {Gameplay::CornerType::BottomRight, 180}};
  for (const auto& [type, angle] : cases) {
    SCOPED_TRACE(std::string(Gameplay::ToString(type)));
    LoopAndViews lv;
    engine::Node& rotation = lv.views.scene.CreateNode("Rotation", lv.views.root);
    // The component is added by hand, without feedback. The 15 is an extra turn on top of the
    // type's own angle, so BottomLeft is expected at 270 + 15 = 285 degrees.
    lv.views.root->AddComponent<CornerTile>(std::make_shared<Gameplay::CornerTileModel>(GridVector{0, 0}, type), nullptr,
                                            &rotation, nullptr, 15.0f);
    // The look's Left-and-Up walls, turned, stand where the type's walls are.
    const glm::quat expected = glm::angleAxis(glm::radians(angle + 15.0f), glm::vec3(0, 1, 0));
    // A quaternion and its negative are the same turn, and 285 and -75 degrees give opposite
    // signs. The absolute dot product accepts both and is 1 only for equal rotations.
    EXPECT_NEAR(std::abs(glm::dot(rotation.LocalRotation(), expected)), 1.0f, 1e-5f);
  }
  // The look itself: its mass sits in the walled corner (Up is +z, Right is +x).
  const std::pair<Gameplay::CornerType, glm::vec2> walled[] = {{Gameplay::CornerType::TopLeft, {-1, 1}},
                                                              {Gameplay::CornerType::TopRight, {1, 1}},
                                                              {Gameplay::CornerType::BottomLeft, {-1, -1}},
                                                              {Gameplay::CornerType::BottomRight, {1, -1}}};
  for (const auto& [type, side] : walled) {
    SCOPED_TRACE(std::string(Gameplay::ToString(type)));
    LoopAndViews lv;
    auto& view = lv.views.factory.CreateCorner(lv.views.scene, lv.views.root,
                                               std::make_shared<Gameplay::CornerTileModel>(GridVector{0, 0}, type));
    engine::Node& wedge = *view.GetNode().Find("Rotation/Wedge");
    // The centre of the area seen from above.
    const auto& mesh = *wedge.GetComponent<engine::MeshRenderer>()->GetMesh();
    // Sums the centres of the triangles weighted by their area, so finely divided parts of the
    // mesh do not pull the result toward themselves.
    glm::vec3 centre(0);
    float area = 0;
    for (std::size_t i = 0; i + 2 < mesh.Triangles().size(); i += 3) {
      glm::vec3 p[3];
      for (int k = 0; k < 3; ++k) p[k] = wedge.TransformPoint(mesh.Vertices()[mesh.Triangles()[i + k]]);
      // Half the y of the cross product is the triangle's area seen from above, signed by its
      // facing: edges (0, 0, 1) and (1, 0, 0) give 0.5. Downward faces come out negative and
      // upright ones zero, and both are skipped.
      const float a = glm::cross(p[1] - p[0], p[2] - p[0]).y * 0.5f;
      if (a <= 0) continue;
      centre += a * (p[0] + p[1] + p[2]) / 3.0f;
      area += a;
    }
    // Taken relative to the view's own position, since the vertices were transformed to world
    // space. With no upward face the division yields NaN, which fails both checks below.
    centre = centre / area - view.GetNode().Position();
    // Multiplying by the expected sign lets one check serve all four corners: for TopLeft, x must
    // lie below -0.05 and z above 0.05.
    EXPECT_GT(centre.x * side.x, 0.05f);
    EXPECT_GT(centre.z * side.y, 0.05f);
  }
}

TEST(TileViews, PortalPairsWearTheColourOfTheirId) {
  LoopAndViews lv;
  auto a = std::make_shared<Gameplay::PortalTileModel>(13, GridVector{0, 0});
  auto b = std::make_shared<Gameplay::PortalTileModel>(13, GridVector{3, 0});
  auto c = std::make_shared<Gameplay::PortalTileModel>(-1, GridVector{5, 0});
  auto& first = lv.views.factory.CreatePortal(lv.views.scene, lv.views.root, a);
  auto& second = lv.views.factory.CreatePortal(lv.views.scene, lv.views.root, b);
  auto& other = lv.views.factory.CreatePortal(lv.views.scene, lv.views.root, c);
  const glm::vec4 green(0, 1, 0, 1);
  EXPECT_EQ(first.GetColor(13), green);
  // A negative id has to wrap round to the far end of the table. The plain C++ remainder of -1 is
  // still -1 and would index before its start.
  EXPECT_EQ(other.GetColor(-1), PortalTile::DefaultColors[11]);
  // Asked of a portal whose own id is 13: the colour follows the id passed in, not the view's.
  EXPECT_EQ(first.GetColor(3), glm::vec4(1, 0.92156863f, 0.015686275f, 1));
  // Both ends of the pair are checked, on the swirl's start colour as well as on the ring, because
  // the two are coloured separately.
  for (PortalTile* view : {&first, &second}) {
    auto* swirl = view->GetNode().Find("Look/ColoredParticles")->GetComponent<engine::ParticleEmitter>();
    EXPECT_EQ(swirl->System().Settings().startColor, green);
    // Prewarmed: already full before the first frame.
    EXPECT_GT(swirl->System().ParticleCount(), 5u);
    EXPECT_EQ(view->GetNode().Find("Look/Ring")->GetComponent<engine::MeshRenderer>()->GetMaterial()->color, green);
  }
  // Each rim has a material of its own.
  EXPECT_NE(other.GetNode().Find("Look/Ring")->GetComponent<engine::MeshRenderer>()->GetMaterial()->color, green);
}

// The button's cap rises by 0.3 over the active time as the real model raises and drops it.
TEST(TileViews, ButtonCapRisesOverTheActiveTimeAndSettlesBackWhenItDrops) {
  Gameplay::Testing::Play play({"#########", "##.######", "#########", "#S..B...#", "#########"});
  Views views(play.loop);
  // The factory inside `views` already holds the earlier options, so the button is made by a
  // second factory that shares the play's options with the model.
  views.options = play.options;
  TileViewFactory factory{TileViewServices{&views.feedback, play.options, &views.camera}};
  auto& view = factory.CreateButton(views.scene, views.root, play.model->ButtonTiles()[0]);
  engine::Node& cap = *view.GetNode().Find("Look/Cap");
  // The heights below are all measured from this one, taken before the first rise.
  const float rest = cap.LocalPosition().y;
  std::vector<ButtonTile::State> shown;
  engine::ConnectionBag watch;
  auto& model = *play.model->ButtonTiles()[0];
  // These slots read the view's state, so they connect after the view is made: the expected list
  // needs the view to have handled the signal first.
  for (auto* signal : {&model.Activated, &model.Deactivated, &model.Passed})
    watch += signal->Connect([&] { shown.push_back(view.GetState()); });
  double raisedAt = 0;
  watch += model.Activated.Connect([&] { raisedAt = play.loop.Now(engine::Clock::Scaled); });

  play.driver->PlaySwipe(GridVector::Right, kDt);
  ASSERT_TRUE(model.IsActive());
  // Steps the loop until the given time since the last raise and returns the cap's height above
  // rest. It cannot go back: for a moment already past it returns the current height without
  // stepping.
  const auto heightAt = [&](double sinceRaise) {
    while (play.loop.Now(engine::Clock::Scaled) < raisedAt + sinceRaise - 1e-9) play.loop.Step(kDt);
    return cap.LocalPosition().y - rest;
  };
  // The rise takes its first step in the frame the button rose, so it tops out a frame before the drop.
  EXPECT_NEAR(heightAt(1.5), 0.15f + 0.1f * static_cast<float>(kDt), 1e-6f);
  // The cap climbs 0.3 in 3 s, or 384 frames. Having stepped in the raising frame too, it has made
  // all 384 steps only 383 frames later.
  EXPECT_NEAR(heightAt(3.0 - kDt), 0.3f, 1e-6f);
  // Called only to advance to the frame of the drop; the height is not needed.
  heightAt(3.0);
  ASSERT_FALSE(model.IsActive());
  // A dropped button returns to Passed, not to its untouched state.
  EXPECT_EQ(shown, (std::vector<ButtonTile::State>{ButtonTile::State::Passed, ButtonTile::State::Activated,
                                                   ButtonTile::State::Passed}));
  // The two extra frames allow for the one in which the drop begins and for rounding up to whole
  // frames.
  EXPECT_NEAR(heightAt(3.0 + ButtonTile::kDropTime + 2 * kDt), 0.0f, 1e-6f);

  // Raised again and dropped halfway up: back at rest too, and a third rise tops out at 0.3.
  model.Activate();
  heightAt(3.0 + 1.0);
  model.Deactivate();
  views.Run(ButtonTile::kDropTime + 2 * kDt);
  EXPECT_NEAR(cap.LocalPosition().y, rest, 1e-6f);
  model.Activate();
  views.Run(0.05);
  model.Deactivate();
  views.Run(0.05);
  model.Activate();
  views.Run(3.0 + 2 * kDt);
  // Still measured from the very first rest height, so an offset left behind by the interrupted
  // moves would show here.
  EXPECT_NEAR(cap.LocalPosition().y - rest, 0.3f, 1e-5f);
}

// A ball at (1, 1), a key three cells to its right and a counter to fly to, with the events logged
// in order. The members below are initialised in their declared order before the constructor body
// runs: the play gives the views their loop, and the views' scene makes the target.
struct KeyFlight {
  KeyFlight() {
    // The key is placed twice, in the model and as a view, because the view is not built from the
    // model here; both must name the same cell.
    play.model->InitKey(GridVector{4, 1});
    key = &views.factory.CreateKey(views.scene, views.root, GridVector{4, 1});
    target.SetPosition({2, 0, 7});
    watch += key->Flown.Connect([this] { events.push_back("Flown@" + Now()); });
    watch += key->FlightEnded.Connect([this] { events.push_back("Ended@" + Now()); });
    // Stands in the place of the game's own wiring: it passes the model's report on to the view.
    // The log notes whether the ball was still moving, which decides between waiting for it and
    // flying at once.
    watch += play.model->KeyCollected.Connect([this](Gameplay::BallModel& ball) {
      events.push_back(std::string("Collected:") + (ball.IsMoveTweenActive() ? "sliding" : "resting"));
      key->CollectByBall(ball, target);
    });
  }
  // The scaled time as a frame number. Adding 0.5 before the cast rounds to the nearest frame, so
  // 77/128 s reads as 77.
  std::string Now() const {
    return std::to_string(static_cast<int>(play.loop.Now(engine::Clock::Scaled) * 128 + 0.5));
  }
  Gameplay::Testing::Play play{{"#######", "#S....#", "#######"}};
  Views views{play.loop};
  // Created outside the field's root, so destroying the field leaves the counter standing.
  engine::Node& target = views.scene.CreateNode("KeyCounter");
  Key* key = nullptr;
  std::vector<std::string> events;
  // Declared last, so the bag is destroyed before the log and the scene that its slots use.
  engine::ConnectionBag watch;
};

TEST(TileViews, KeyFliesWhenTheBallReachesItAndIsGoneWhenTheFlightEnds) {
  KeyFlight f;
  // The key's pointer dangles once the flight is over, so the end is awaited through this
  // reference.
  auto keyNode = f.key->GetNode().GetRef();
  f.play.model->MoveBall(GridVector::Right);
  // The model counts the key as collected while the ball is still on its way, so the view has to
  // hold back until the ball reaches the cell.
  EXPECT_FALSE(f.key->IsFlying());
  while (!f.key->IsFlying()) f.play.loop.Step(kDt);
  // It left as the ball reported the key's cell, not before.
  EXPECT_EQ(f.play.model->Balls()[0]->MovedThroughCells().back(), (GridVector{4, 1}));
  const int leftAt = static_cast<int>(f.play.loop.Now(engine::Clock::Scaled) * 128 + 0.5);
  while (keyNode) f.play.loop.Step(kDt);
  ASSERT_EQ(f.events.size(), 3u);
  EXPECT_EQ(f.events[0], "Collected:sliding");
  // Flown at the callback step, 0.6 s (77 frames of 1/128 s, the first frame starting it) later.
  const int flownAt = std::stoi(f.events[1].substr(6));
  EXPECT_EQ(f.events[1].substr(0, 6), "Flown@");
  // 0.6 s is 76.8 frames, but a flight lasts whole ones; the margin of 1.5 accepts 76 to 78.
  EXPECT_NEAR(flownAt - leftAt, 0.6 * 128, 1.5);
  // Both signals belong to the same frame, Flown first.
  EXPECT_EQ(f.events[2], "Ended@" + std::to_string(flownAt));
}

TEST(TileViews, KeyCollectedByABallAtRestFliesAtOnceToTheCountersScreenPoint) {
  KeyFlight f;
  const glm::vec3 start = f.key->GetNode().Position();
  auto& ball = *f.play.model->Balls()[0];
  glm::vec3 last = start;
  // The last position is caught inside the signal, because the node is gone by the time the run is
  // over.
  f.watch += f.key->Flown.Connect([&] { last = f.key->GetNode().Position(); });
  // Called directly on the view, past the model, so no "Collected" entry appears in the expected
  // events.
  f.key->CollectByBall(ball, f.target);
  EXPECT_TRUE(f.key->IsFlying());
  f.views.Run(1.0);
  // Same screen point as the counter, same depth as the key had.
  const glm::vec3 expected = f.views.camera.ScreenToWorldPoint(
      {f.views.camera.WorldToScreenPoint(f.target.Position()).x, f.views.camera.WorldToScreenPoint(f.target.Position()).y,
       f.views.camera.WorldToScreenPoint(start).z});
  // With the flat projection the counter at (2, 0, 7) is screen (200, 700) and the key's depth is
  // 10, so the flight should end at (2, 0, 7).
  EXPECT_NEAR(glm::distance(last, expected), 0.0f, 1e-4f);
  // The clock starts at zero with the flight, so the first whole frame past 76.8 is number 77.
  EXPECT_EQ(f.events, (std::vector<std::string>{"Flown@77", "Ended@77"}));
}

TEST(TileViews, CameraProjectionFollowsItsCameraAndIsPlainOnceTheCameraIsGone) {
  LoopAndViews lv;
  engine::Node& node = lv.views.scene.CreateNode("Camera");
  auto& camera = node.AddComponent<engine::SceneCamera>();
  node.SetPosition({0, 20, -5});
  node.SetLocalEulerAngles({75, 0, 0});
  CameraProjection projection(camera);
  const glm::vec3 world(1.5f, 0, 2);
  const glm::vec3 screen = projection.WorldToScreenPoint(world);
  // Compared exactly, since the projection should hand the point to the camera without arithmetic
  // of its own.
  EXPECT_EQ(screen, camera.GetCamera().WorldToScreenPoint(world));
  // Moved, the camera is read as it is now.
  node.SetPosition({0, 20, -6});
  EXPECT_NE(projection.WorldToScreenPoint(world), screen);
  // The round trip needs the depth in the screen point's z; the tolerance covers float error in
  // projecting and unprojecting.
  EXPECT_NEAR(glm::distance(projection.ScreenToWorldPoint(projection.WorldToScreenPoint(world)), world), 0.0f, 1e-3f);
  lv.views.scene.Destroy(node);
  lv.loop.Step(kDt);
  // Destroying takes effect in the stepped frame. After it the projection must notice the loss and
  // return the point unchanged instead of reading a dead camera.
  EXPECT_EQ(projection.WorldToScreenPoint(world), world);
}

// The counter frozen for the flight must let go when a restart or a new level takes the field away.
TEST(TileViews, KeyViewGoneBeforeItsFlightEndsStillEndsTheFlight) {
  // The second case stops 39 frames into a flight of 77; the first removes the view while it still
  // waits for the ball.
  const std::pair<const char*, double> cases[] = {{"before the ball reached it", 0.0}, {"mid-flight", 0.3}};
  for (const auto& [name, flyFor] : cases) {
    SCOPED_TRACE(name);
    KeyFlight f;
    f.play.model->MoveBall(GridVector::Right);
    if (flyFor > 0) {
      while (!f.key->IsFlying()) f.play.loop.Step(kDt);
      f.views.Run(flyFor);
    }
    f.views.scene.Destroy(*f.views.root);
    f.play.loop.Step(kDt);
    f.play.loop.Step(kDt);
    // Collected and Ended, without Flown: a flight cut short never arrives, but whoever waits for
    // its end is still told.
    ASSERT_EQ(f.events.size(), 2u);
    EXPECT_EQ(f.events[1].substr(0, 6), "Ended@");
    // And the ball's later cells no longer reach the gone view.
    f.play.driver->PlaySwipe(GridVector::Left, kDt);
    EXPECT_EQ(f.events.size(), 2u);
  }
}

TEST(TileViews, HintArrowStretchesTurnsAndScrollsTowardItsTip) {
  LoopAndViews lv;
  auto& arrow = lv.views.factory.CreateArrow(lv.views.scene, lv.views.root);
  EXPECT_FALSE(arrow.GetNode().ActiveSelf());
  arrow.Show();
  arrow.SetSize(3.5f);
  EXPECT_EQ(arrow.GetNode().Find("Scale")->LocalScale(), glm::vec3(1, 1, 3.5f));
  // The texture repeats grow with the length, so a longer arrow shows more of the pattern instead
  // of a stretched one.
  EXPECT_EQ(arrow.TextureScale(), glm::vec2(1, 3.5f));

  // The signs matter: the angle is compared as a number, so Down must be -180 although 180 is the
  // same turn.
  const std::pair<GridVector, float> turns[] = {
      {GridVector::Up, 0}, {GridVector::Right, 90}, {GridVector::Left, -90}, {GridVector::Down, -180}};
  for (const auto& [direction, angle] : turns) {
    EXPECT_FLOAT_EQ(DirectionHintRenderer::AngleOf(direction), angle);
    arrow.SetDirection(direction);
    // The strip's tip (local +z) lies along the direction on the field.
    const glm::vec3 tip = arrow.GetNode().LocalRotation() * glm::vec3(0, 0, 1);
    // Field y runs along world z, which is why the tip's z is held against direction.y below.
    // Right, for example, turns (0, 0, 1) into (1, 0, 0).
    EXPECT_NEAR(tip.x, static_cast<float>(direction.x), 1e-5f);
    EXPECT_NEAR(tip.z, static_cast<float>(direction.y), 1e-5f);
  }

  // 0.5 repeats a second: after 1/4 s the offset is -0.125; after 2.25 s it wraps to -0.125 again.
  lv.views.Run(0.25);
  EXPECT_NEAR(arrow.TextureOffset().y, -0.125f, 1e-5f);
  lv.views.Run(2.0);
  // The offset is now 288 frames old, so more rounding error is allowed than after the first 32.
  EXPECT_NEAR(arrow.TextureOffset().y, -0.125f, 1e-4f);
  EXPECT_EQ(arrow.TextureOffset().x, 0.0f);
}

// The hint drives the arrow: a wall four cells to the right makes a 3.5-cell arrow pointing Right.
TEST(TileViews, DirectionHintAimsTheArrowAlongTheNextSlide) {
  Gameplay::Testing::Play play({"#######", "#S...##", "#######"});
  Views views(play.loop);
  auto& arrow = views.factory.CreateArrow(views.scene, views.root);
  Gameplay::FieldSolver solver;
  solver.Initialize(*play.model);
  Gameplay::DirectionHint hint(solver, arrow);
  hint.Init(*play.model, glm::vec3(0));
  // The arrow is not touched directly from here on: the model's request has to reach it through
  // the hint, which also picks the direction and length from the solver.
  play.model->ActivateDirectionHint();
  EXPECT_TRUE(arrow.GetNode().ActiveSelf());
  EXPECT_EQ(arrow.GetNode().Find("Scale")->LocalScale().z, 3.5f);
  EXPECT_FLOAT_EQ(arrow.GetNode().LocalEulerAngles().y, 90.0f);
  // The arrow starts at the ball's cell, x = 1, not at the middle of the slide.
  EXPECT_EQ(arrow.GetNode().LocalPosition().x, 1.0f);
}

TEST(TileViews, SolverWalkDrawsOneMarkerPerStepWhenTheDebugOptionIsOn) {
  Gameplay::Testing::Play play({"#####", "#..##", "#S..#", "#####"});
  Views views(play.loop);
  engine::DebugOptions panel;
  FieldSolverDebug debug(panel);
  auto& steps = views.factory.CreateSteps(views.scene, views.root);
  Gameplay::FieldSolver solver;
  solver.Initialize({0, 0, 0}, *play.model, &steps);
  debug.Attach(steps, solver);
  // Attaching the debug control leaves the markers hidden; only the button press below shows them.
  EXPECT_FALSE(steps.GetNode().ActiveSelf());

  ASSERT_TRUE(panel.Press("Field", "Walk A"));
  EXPECT_TRUE(steps.GetNode().ActiveSelf());
  // The walk runs over several frames, so it gets time to finish before the markers are counted.
  views.Run(2.0);
  const auto path = solver.FindPath();
  const auto markers = steps.Markers();
  // The path begins with the cell the ball stands on, which gets no marker, so marker i belongs to
  // path[i + 1]. Asserted, because the loop below indexes the path by it.
  ASSERT_EQ(markers.size() + 1, path.size());
  for (std::size_t i = 0; i < markers.size(); ++i) {
    EXPECT_EQ(markers[i]->GetNode().LocalPosition(), Gameplay::FieldSolver::CellToLocal(path[i + 1].Position));
    EXPECT_NE(markers[i]->Shown(), FieldSolverStep::None);
  }
  // A step without a direction shows "none".
  markers[0]->Set(GridVector::Zero);
  EXPECT_EQ(markers[0]->Shown(), FieldSolverStep::None);
}

}  // namespace
}  // namespace BW::Screen
