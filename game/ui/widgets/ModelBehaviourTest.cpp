/*
 * Records the hooks that ModelBehaviour calls and compares them with the order expected after
 * binding, rebinding, enabling and disabling. RowView has a pointer model that can be unbound,
 * CountView an int that cannot. Each table case gets a new Fixture, so no hooks carry over from
 * the case before.
 */
#include "ui/widgets/ModelBehaviour.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/scene/Scene.h"

namespace BW::Ui {
namespace {

struct Row {
  std::string name;
};

// Writes down every hook with the model it saw.
class RowView final : public ModelBehaviour<std::shared_ptr<Row>> {
 public:
  std::string calls;

 protected:
  // The base runs OnInit for a null model too when Init is called on an enabled view, so the name
  // needs a fallback.
  void OnInit() override { calls += "+" + (Model() ? Model()->name : std::string("none")) + " "; }
  // No null check is needed: the base calls OnDeInit only while the model is not null.
  void OnDeInit() override { calls += "-" + Model()->name + " "; }
};

class CountView final : public ModelBehaviour<int> {
 public:
  int inits = 0;

 protected:
  void OnInit() override { ++inits; }
  void OnDeInit() override {}
};

struct Fixture {
  engine::FrameLoop loop;
  engine::Scene scene;
  RowView* view = nullptr;
  std::shared_ptr<Row> a = std::make_shared<Row>(Row{"a"});
  std::shared_ptr<Row> b = std::make_shared<Row>(Row{"b"});
  Fixture() {
    scene.Attach(loop);
    view = &scene.CreateNode("row").AddComponent<RowView>();
  }
};

TEST(ModelBehaviourTest, HooksFollowBindingAndEnabling) {
  struct Case {
    const char* name;
    std::function<void(Fixture&)> steps;
    const char* calls;
  };
  const Case cases[] = {
      {"disabled init waits for the enable",
       [](Fixture& f) {
         f.view->SetEnabled(false);
         f.view->Init(f.a);
         f.view->SetEnabled(true);
       },
       "+a "},
      {"rebinding undoes the old model first",
       [](Fixture& f) {
         f.view->Init(f.a);
         f.view->Init(f.b);
         // Binding the same model again is not skipped, hence the second "-b +b".
         f.view->Init(f.b);
       },
       "+a -a +b -b +b "},
      {"disable and enable again",
       [](Fixture& f) {
         f.view->Init(f.a);
         f.view->GetNode().SetActive(false);
         f.view->GetNode().SetActive(true);
       },
       "+a -a +a "},
      {"no model on an enabled view still inits, and never deinits",
       [](Fixture& f) {
         // Init marks the view as hooked even for null, but the disable and enable below find no
         // bound model and call neither hook.
         f.view->Init(nullptr);
         f.view->SetEnabled(false);
         f.view->SetEnabled(true);
       },
       "+none "},
      {"never bound: enabling runs nothing",
       [](Fixture& f) {
         f.view->SetEnabled(false);
         f.view->SetEnabled(true);
       },
       ""},
  };
  for (const Case& c : cases) {
    Fixture f;
    c.steps(f);
    EXPECT_EQ(f.view->calls, c.calls) << c.name;
  }
}

TEST(ModelBehaviourTest, AValueModelIsAlwaysBound) {
  engine::FrameLoop loop;
  engine::Scene scene;
  scene.Attach(loop);
  auto& view = scene.CreateNode("count").AddComponent<CountView>();
  EXPECT_EQ(view.inits, 1) << "the default value counts as a model as soon as it is enabled";
  view.Init(3);
  // Init undoes the hook made on enabling and runs OnInit again with 3, so the count goes from 1
  // to 2.
  EXPECT_EQ(view.inits, 2);
  EXPECT_EQ(view.Model(), 3);
}

}  // namespace
}  // namespace BW::Ui
