#pragma once
// The debug markers of the hint's search: one marker per step of the found chain, showing the
// direction of the slide that led there. FieldSolverSteps is the markers' parent, which the solver
// moves to the level's offset; it is shown only while the debug option asks for it, and the debug
// panel's "Walk A" button runs the solver's walk over it.

#include <array>
#include <functional>
#include <memory>

#include "engine/debug/DebugOptions.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "gameplay/FieldSolver.h"
#include "gameplay/IFieldSolverSteps.h"

namespace BW::Screen {

// One marker: five looks, of which Set shows one.
class FieldSolverStep : public engine::Component {
 public:
  enum Look { None = 0, Up, Right, Down, Left };
  explicit FieldSolverStep(std::array<engine::Node*, 5> looks) : looks_(looks) {}

  // Up, Right, Down or Left show their arrow; anything else shows "none".
  void Set(Gameplay::GridVector direction);
  Look Shown() const { return shown_; }

 private:
  std::array<engine::Node*, 5> looks_;
  Look shown_ = None;
};

class FieldSolverSteps : public engine::Component, public Gameplay::IFieldSolverSteps {
 public:
  // Builds a marker under the given parent (the marker template).
  using MarkerBuilder = std::function<FieldSolverStep&(engine::Scene& scene, engine::Node& parent)>;
  explicit FieldSolverSteps(MarkerBuilder marker) : marker_(std::move(marker)) {}

  void MoveTo(glm::vec3 levelOffset) override { GetNode().SetLocalPosition(levelOffset); }
  void Clear() override;
  void Draw(glm::vec3 localPosition, Gameplay::GridVector direction) override;

  // The markers drawn since the last Clear, in order.
  std::vector<FieldSolverStep*> Markers() const;

 private:
  MarkerBuilder marker_;
};

// The debug panel's "Field" entries for the markers: the "Solver steps" switch (markers shown or
// hidden, off at first) and the "Walk A" button. Made once with the panel's options; each level's
// field attaches its markers and solver. The entries do nothing while no field is attached or once
// its markers are gone.
class FieldSolverDebug {
 public:
  explicit FieldSolverDebug(engine::DebugOptions& options);

  // The solver must live as long as the markers' node (both belong to the field).
  void Attach(FieldSolverSteps& steps, Gameplay::FieldSolver& solver);
  bool StepsShown() const;

 private:
  struct Current {
    engine::Ref<FieldSolverSteps> steps;
    Gameplay::FieldSolver* solver = nullptr;
  };
  std::shared_ptr<Current> current_ = std::make_shared<Current>();
  engine::DebugOption<bool>* shown_;
};

}  // namespace BW::Screen
