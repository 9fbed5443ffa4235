/*
 * Checks the mapping between progress and raw fill, and what observers hear during an animation.
 * The fixture builds a ring from a template with a recording observer on a child node, so each
 * test also depends on the adapter finding observers below itself. Ranges that run backwards or
 * have no width are covered along with ordinary ones.
 */
#include "ui/widgets/FillValueAdapter.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "ui/widgets/WidgetTestSupport.h"

namespace BW::Ui {
namespace {

// Writes down what the adapter tells it.
class RecordingObserver final : public engine::Component, public FillValueAdapter::IDoFillObserver {
 public:
  std::vector<Context> started;
  std::vector<float> progress;
  std::vector<float> rawAtUpdate;
  void FillValueStarted(const Context& context) override { started.push_back(context); }
  void FillUpdated(float p) override {
    progress.push_back(p);
    // Reads the image during the callback, when the adapter has already set it for this update. A
    // -1 would mark an update that came before any start.
    rawAtUpdate.push_back(started.empty() ? -1 : started.back().FillValueAdapter->RawFillAmount());
  }
};

struct Fixture : Testing::WidgetScene {
  FillValueAdapter* adapter = nullptr;
  RecordingObserver* observer = nullptr;
  engine::Image* image = nullptr;

  Fixture(float minFill, float maxFill) {
    Instantiate(minFill, maxFill);
  }
  void Instantiate(float minFill, float maxFill) {
    // The ring is built inside a template so that the adapter wakes only once its fields are set
    // and the child exists. Waking earlier, it would collect no observers.
    scene.Instantiate(
        [&](engine::Node& root, const engine::InstantiateArgs&) {
          root.AddComponent<engine::RectTransform>();
          image = &root.AddComponent<engine::Image>();
          image->type = engine::Image::Type::Filled;
          adapter = &root.AddComponent<FillValueAdapter>();
          adapter->minFill = minFill;
          adapter->maxFill = maxFill;
          adapter->image = image;
          observer = &scene.CreateNode("glint", &root).AddComponent<RecordingObserver>();
        },
        "ring", canvasNode);
  }
};

TEST(FillValueAdapterTest, ProgressMapsOntoTheRawRange) {
  struct Case {
    float minFill, maxFill, fill, raw, readBack;
  };
  // The raw value is minFill + (maxFill - minFill) x fill. The first row gives 0.1 + 0.8 x 0.5 =
  // 0.5, the reversed one 0.9 - 0.8 x 0.25 = 0.7.
  const Case cases[] = {
      {0.1f, 0.9f, 0.5f, 0.5f, 0.5f},
      {0.1f, 0.9f, 0, 0.1f, 0},
      {0.1f, 0.9f, 1, 0.9f, 1},
      {0.9f, 0.1f, 0.25f, 0.7f, 0.25f},  // a fill that empties as progress grows
      {0.4f, 0.4f, 0.7f, 0.4f, 0},       // no range: every progress looks the same
  };
  for (const Case& c : cases) {
    Fixture f(c.minFill, c.maxFill);
    f.adapter->SetFill(c.fill);
    EXPECT_FLOAT_EQ(f.adapter->RawFillAmount(), c.raw) << c.minFill << ".." << c.maxFill << " at " << c.fill;
    EXPECT_FLOAT_EQ(f.adapter->Fill(), c.readBack) << c.minFill << ".." << c.maxFill << " at " << c.fill;
  }
}

TEST(FillValueAdapterTest, AFillWithoutRangeAnimatesWithoutDividingByZero) {
  Fixture f(0.4f, 0.4f);
  f.adapter->DoFill(1, 0.2);
  f.Advance(0.2);
  EXPECT_FLOAT_EQ(f.adapter->RawFillAmount(), 0.4f);
  ASSERT_EQ(f.observer->started.size(), 1u);
  // Fill() reports 0 when the range has no width, so that is the start the observers are given.
  EXPECT_EQ(f.observer->started[0].FromFilling, 0);
}

TEST(FillValueAdapterTest, AnOvershootingEaseStaysInsideTheRangeButReachesTheObservers) {
  Fixture f(0.1f, 0.9f);
  f.adapter->SetFill(0.25f);
  f.adapter->DoFill(1, 1, engine::Ease::OutBack);
  f.adapter->SetFill(0.5f);  // the start was taken at the call
  f.Advance(1);
  ASSERT_EQ(f.observer->started.size(), 1u);
  EXPECT_EQ(f.observer->started[0].FillValueAdapter, f.adapter);
  EXPECT_FLOAT_EQ(f.observer->started[0].FromFilling, 0.25f);
  EXPECT_FLOAT_EQ(f.observer->started[0].ToFilling, 1);
  // Twenty updates in one second is one for each 0.05 s.
  ASSERT_EQ(f.observer->progress.size(), 20u);
  // OutBack rises to about 1.1 before it settles, so 1.05 leaves room for updates that miss the
  // peak.
  EXPECT_GT(*std::max_element(f.observer->progress.begin(), f.observer->progress.end()), 1.05f);
  // The small allowance covers float rounding in the mapping, not overshoot.
  for (float raw : f.observer->rawAtUpdate) EXPECT_LE(raw, 0.9f + 1e-6f);
  EXPECT_FLOAT_EQ(f.observer->progress.back(), 1);
  EXPECT_FLOAT_EQ(f.adapter->Fill(), 1);
}

TEST(FillValueAdapterTest, ATemplatesStartingFillIsShownOnWaking) {
  Testing::WidgetScene ui;
  FillValueAdapter* adapter = nullptr;
  engine::Image* image = nullptr;
  ui.scene.Instantiate(
      [&](engine::Node& root, const engine::InstantiateArgs&) {
        root.AddComponent<engine::RectTransform>();
        image = &root.AddComponent<engine::Image>();
        adapter = &root.AddComponent<FillValueAdapter>();
        adapter->minFill = 0.2f;
        adapter->maxFill = 0.6f;
        adapter->image = image;
        // Nothing reaches the image yet; the adapter applies this when it wakes, using the range
        // set above.
        adapter->fill = 0.5f;
      },
      "ring", ui.canvasNode);
  // Half of the range from 0.2 to 0.6 is 0.2 + 0.4 x 0.5 = 0.4.
  EXPECT_FLOAT_EQ(image->fillAmount, 0.4f);
}

}  // namespace
}  // namespace BW::Ui
