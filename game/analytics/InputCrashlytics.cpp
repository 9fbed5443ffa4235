/*
 * Polls the selected object in the late update and, when it changes, rewrites the crash key with a
 * bounded, newest-first list of paths.
 */
#include "analytics/InputCrashlytics.h"

#include "engine/core/FrameLoop.h"
#include "engine/scene/Node.h"

namespace BW::Analytics {

InputCrashlytics::InputCrashlytics(std::shared_ptr<sdk::analytics::CrashlyticsSdk> crashlytics,
                                   std::function<const engine::Node*()> selected, engine::FrameLoop* loop,
                                   std::int32_t depth, std::int32_t maxCount)
    : crashlytics_(std::move(crashlytics)), selected_(std::move(selected)), depth_(depth), maxCount_(maxCount) {
  if (loop) ticker_ = loop->AddTicker(engine::FramePhase::LateUpdate, [this](const engine::FrameTime&) { Update(); });
}

void InputCrashlytics::Update() {
  const engine::Node* current = selected_ ? selected_() : nullptr;
  // Only addresses are compared. Losing the selection counts as a change and records "null", but
  // nothing is recorded before the first selection.
  if (current == prevSelected_) return;
  prevSelected_ = current;
  last_.push_front(GetObjectPath(current, depth_));
  while (static_cast<std::int32_t>(last_.size()) > maxCount_) last_.pop_back();
  std::string joined;
  for (const std::string& path : last_) {
    if (!joined.empty()) joined += ", ";
    joined += path;
  }
  crashlytics_->SetCustomKey(Key, joined);
}

std::string InputCrashlytics::GetObjectPath(const engine::Node* target, std::int32_t depth) {
  if (!target) return "null";
  std::string path = target->Name();
  for (const engine::Node* parent = target->Parent(); parent; parent = parent->Parent()) {
    // A negative depth skips this test and climbs to the root. With depth 1, Root/Panel/Button
    // takes in Panel, then stops at Root and gives "../Panel/Button".
    if (depth >= 0 && --depth < 0) return "../" + path;
    path = parent->Name() + "/" + path;
  }
  return path;
}

}  // namespace BW::Analytics
