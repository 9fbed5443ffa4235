#pragma once
// Keeps the extra meshes a text makes (for fallback fonts and inline sprites) maskable by soft
// masks: whenever the text's number of children changes, every active sub-mesh child gets the
// maskable marker. Our renderer clips text by rectangle, so the markers carry no drawing of
// their own; the bookkeeping is kept for the views that look for them.

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace BW::Utilities {

// The extra mesh of a text, on a child of the text's node.
class TextSubMesh : public engine::Component {};
// Marks an object as taking part in soft masking.
class SoftMaskable : public engine::Component {};

class SoftMaskableTextSubMeshFixer : public engine::Component {
 public:
  explicit SoftMaskableTextSubMeshFixer(engine::Text* text = nullptr) {
    if (text) this->text = text->GetRef<engine::Text>();
  }
  // Checked: the text may sit on another node and go first.
  engine::Ref<engine::Text> text;

 protected:
  void Update(const engine::FrameTime& time) override;

 private:
  int lastChildCount_ = -1;
};

}  // namespace BW::Utilities
