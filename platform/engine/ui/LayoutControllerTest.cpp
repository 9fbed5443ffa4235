/*
 * Checks how often a vertical layout group rebuilds, and whether its rows are recomputed, after
 * one change at a time. Tests build a fresh fixture whose first pass is already done, note the
 * counters, make the change, step the scene and compare. Differences are compared, not totals, so
 * the passes spent on setup do not matter.
 */
#include "engine/ui/LayoutController.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>

#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestSupport.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {
namespace {

// A stacked list of four rows (each with a label) and, beside it, a panel that is not in the list.
struct ListFixture {
  testing::UiTestScene ui;
  RectTransform* list = nullptr;
  VerticalLayoutGroup* layout = nullptr;
  std::vector<RectTransform*> rows;
  std::vector<Text*> labels;
  RectTransform* aside = nullptr;

  ListFixture() {
    list = &ui.Panel(*ui.canvasNode, "List", {0, 0}, {400, 600});
    layout = &list->GetNode().AddComponent<VerticalLayoutGroup>();
    layout->spacing = 10;
    for (int i = 0; i < 4; ++i) {
      rows.push_back(&ui.Panel(list->GetNode(), "Row", {0, 0}, {100, 50}));
      auto& label = ui.Panel(rows.back()->GetNode(), "Label", {0, 0}, {80, 40}).GetNode().AddComponent<Text>();
      label.SetText("Row " + std::to_string(i));
      labels.push_back(&label);
    }
    aside = &ui.Panel(*ui.canvasNode, "Aside", {300, 0}, {100, 100});
    // Runs the first layout pass, since a new controller starts dirty; baselines read after this
    // hold only settled work.
    ui.Step();
  }

  // Sums the recomputation counters of the four original rows. A row that a case adds later is not
  // in the sum, so a change there shows only through the rows already present.
  std::uint64_t RowWork() const {
    std::uint64_t sum = 0;
    for (const RectTransform* r : rows) sum += r->Recomputations();
    return sum;
  }
};

TEST(LayoutController, EachChangeRecomputesOnlyWhatDependsOnIt) {
  struct Case {
    const char* change;
    std::function<void(ListFixture&)> apply;
    int rebuilds;     // layout passes of the list
    bool rowsPlaced;  // the rows were placed again
  };
  const Case cases[] = {
      {"nothing", [](ListFixture&) {}, 0, false},
      {"a panel outside the list moves", [](ListFixture& f) { f.aside->SetAnchoredPosition({0, 300}); }, 0, false},
      {"a panel outside the list grows", [](ListFixture& f) { f.aside->SetSizeDelta({200, 200}); }, 0, false},
      {"the list itself moves", [](ListFixture& f) { f.list->SetAnchoredPosition({0, 100}); }, 0, false},
      {"a row's label moves", [](ListFixture& f) { f.labels[1]->GetRectTransform().SetAnchoredPosition({5, 0}); }, 0, false},
      {"a row grows", [](ListFixture& f) { f.rows[1]->SetSizeDelta({100, 80}); }, 1, true},
      {"a row is disabled", [](ListFixture& f) { f.rows[2]->GetNode().SetActive(false); }, 1, true},
      {"a row is added", [](ListFixture& f) { f.ui.Panel(f.list->GetNode(), "New", {0, 0}, {100, 50}); }, 1, true},
      {"a row is moved to the top", [](ListFixture& f) { f.rows[3]->GetNode().SetAsFirstSibling(); }, 1, true},
      {"a row leaves for another parent", [](ListFixture& f) { f.rows[0]->GetNode().SetParent(f.ui.canvasNode); }, 1, true},
      {"the list gets wider", [](ListFixture& f) { f.list->SetSizeDelta({500, 600}); }, 1, true},
      {"a row's layout element changes", [](ListFixture& f) {
         auto& element = f.rows[1]->GetNode().AddComponent<LayoutElement>();
         // Lets the added element cause its own pass first. Without this step the addition and the
         // changed wish would fall into one pass, and the count would be 1, not 2.
         f.ui.Step();
         element.preferredHeight = 90;
         element.Changed();
       }, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    ListFixture f;
    const auto rebuilds = f.layout->RebuildCount();
    const auto work = f.RowWork();
    c.apply(f);
    f.ui.Step();
    // The second frame gives a pass that wrongly marked the list again the chance to show up as an
    // extra rebuild.
    f.ui.Step();
    EXPECT_EQ(f.layout->RebuildCount() - rebuilds, static_cast<std::uint64_t>(c.rebuilds));
    // Compares only whether any row was recomputed; how many times is left open.
    EXPECT_EQ(f.RowWork() != work, c.rowsPlaced);
  }
}

TEST(LayoutController, LaysOutOnceMoreAfterARowIsDestroyedAndStacksTheRest) {
  ListFixture f;
  f.ui.scene.Destroy(f.rows[0]->GetNode());
  f.ui.Step();
  f.ui.Step();
  // The second row now sits at the top, below no one.
  EXPECT_NEAR(f.rows[1]->AnchoredPosition().y, -25, 1e-3);
  // Rows are 50 high with 10 between. The first has its centre at -25; the next starts at 50 + 10
  // = 60, so its centre is at -60 - 25 = -85.
  EXPECT_NEAR(f.rows[2]->AnchoredPosition().y, -85, 1e-3);
}

TEST(LayoutController, ATextChangeReachesTheLayoutAboveIt) {
  ListFixture f;
  const auto rebuilds = f.layout->RebuildCount();
  f.labels[0]->SetText("Row 0");
  f.ui.Step();
  EXPECT_EQ(f.layout->RebuildCount(), rebuilds) << "the same text changes nothing";
  // The label sits on the row, not on the list: only its row's layouts hear of it.
  auto& rowLayout = f.rows[0]->GetNode().AddComponent<VerticalLayoutGroup>();
  // Uses up the pass a new layout group makes because it starts dirty, so the count read next is a
  // settled baseline.
  f.ui.Step();
  const auto rowRebuilds = rowLayout.RebuildCount();
  f.labels[0]->SetText("A longer name");
  f.ui.Step();
  EXPECT_EQ(rowLayout.RebuildCount(), rowRebuilds + 1);
}

}  // namespace
}  // namespace engine
