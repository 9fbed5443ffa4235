/*
 * Compares the watched text's child count each frame and, when it differs, marks the active
 * sub-mesh children that lack a marker.
 */
#include "utilities/ui/SoftMaskableTextSubMeshFixer.h"

#include "engine/scene/Node.h"

namespace BW::Utilities {

void SoftMaskableTextSubMeshFixer::Update(const engine::FrameTime&) {
  engine::Text* watched = text.Get();
  if (!watched) return;
  engine::Node& node = watched->GetNode();
  const int count = static_cast<int>(node.ChildCount());
  // The stored count starts at -1, so the first update with a live text scans.
  if (count == lastChildCount_) return;
  lastChildCount_ = count;
  for (engine::Node* child : node.Children()) {
    if (!child->ActiveInHierarchy() || !child->GetComponent<TextSubMesh>()) continue;
    if (!child->GetComponent<SoftMaskable>()) child->AddComponent<SoftMaskable>();
  }
}

}  // namespace BW::Utilities
