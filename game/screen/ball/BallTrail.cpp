/*
 * Keeps one copy of the template trail drawing behind the ball: enabling makes it if there is
 * none, and each portal jump detaches it and makes a successor.
 */
#include "screen/ball/BallTrail.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace BW::Screen {

void BallTrail::OnEnable() {
  engine::TrailRenderer* source = source_.Get();
  if (!source) return;
  source->SetEmitting(false);
  if (!current_) MakeCopy();
  beforeTranslated_ = movement_->BeforeTranslated.Connect([this] {
    if (engine::TrailRenderer* old = current_.Get()) old->Detach();
    MakeCopy();
  });
}

void BallTrail::MakeCopy() {
  engine::TrailRenderer* source = source_.Get();
  if (!source) return;
  engine::Node& from = source->GetNode();
  engine::Node& node = GetScene().CreateNode(from.Name() + " (copy)", from.Parent());
  node.SetLocalPosition(from.LocalPosition());
  node.SetLocalRotation(from.LocalRotation());
  node.SetLocalScale(from.LocalScale());
  auto& copy = node.AddComponent<engine::TrailRenderer>();
  copy.GetTrail() = source->GetTrail();
  // The assignment copied the whole trail for its settings, so any points it held are dropped
  // here.
  copy.Clear();
  copy.SetEmitting(true);
  current_ = copy.GetRef<engine::TrailRenderer>();
}

void BallTrail::SetMaterial(std::shared_ptr<engine::Material> material) {
  // The template takes the material too, because copies made at later jumps start from it.
  if (engine::TrailRenderer* source = source_.Get()) source->GetTrail().SetMaterial(material);
  if (engine::TrailRenderer* current = current_.Get()) current->GetTrail().SetMaterial(std::move(material));
}

}  // namespace BW::Screen
