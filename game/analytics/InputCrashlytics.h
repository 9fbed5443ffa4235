#pragma once
// Keeps the paths of the last UI objects the player selected in the crash reporter's key
// "lastInput", newest first, so a crash report shows what was touched last. Looks once per frame.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Signal.h"
#include "sdk/analytics/AnalyticsSdk.h"

namespace engine {
class FrameLoop;
class Node;
}  // namespace engine

namespace BW::Analytics {

class InputCrashlytics {
 public:
  static constexpr const char* Key = "lastInput";

  // selected: the UI's currently selected object (null for none), asked once per frame.
  InputCrashlytics(std::shared_ptr<sdk::analytics::CrashlyticsSdk> crashlytics,
                   std::function<const engine::Node*()> selected, engine::FrameLoop* loop, std::int32_t depth = -1,
                   std::int32_t maxCount = 5);

  void Update();
  // "null" for none; else the names from the root down, joined by "/"; with depth >= 0 only that many
  // parents, after "../".
  static std::string GetObjectPath(const engine::Node* target, std::int32_t depth);

 private:
  std::shared_ptr<sdk::analytics::CrashlyticsSdk> crashlytics_;
  std::function<const engine::Node*()> selected_;
  std::int32_t depth_;
  std::int32_t maxCount_;
  const engine::Node* prevSelected_ = nullptr;
  std::deque<std::string> last_;
  engine::ScopedConnection ticker_;
};

}  // namespace BW::Analytics
