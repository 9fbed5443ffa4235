/*
 * Checks that the plugin switches react to changes of value and not to calls, by counting hook
 * calls and comparing the recorded log lines, in order, with the exact text.
 */
#include "ads/AdsPluginBase.h"

#include <gtest/gtest.h>

#include "ads/AdsPluginTestSupport.h"
#include "utilities/logging/ScopedLogRecording.h"

namespace BW::Ads {
namespace {

// Counts the hook calls; its PluginName is the text expected inside the log lines.
class CountingPlugin final : public AdsPluginBase {
 public:
  using AdsPluginBase::AdsPluginBase;
  int enabled = 0;
  int disabled = 0;
  int muteChanges = 0;

 protected:
  void OnEnabled() override { ++enabled; }
  void OnDisabled() override { ++disabled; }
  void OnMuteChanged() override { ++muteChanges; }
  const char* PluginName() const override { return "CountingPlugin"; }
};

// Keeps only the message text, so the comparison ignores whatever else a recorded line carries.
std::vector<std::string> Messages(const Utilities::ScopedLogRecording& log) {
  std::vector<std::string> out;
  for (const auto& line : log.Lines()) out.push_back(line.message);
  return out;
}

TEST(AdsPluginBase, EachSwitchActsAndLogsOnlyWhenItsValueChanges) {
  Testing::PluginHostController controller;
  CountingPlugin plugin(controller);
  Utilities::ScopedLogRecording log;
  plugin.Enable();
  plugin.Enable();
  // Mute starts as false, so this call must neither count nor log.
  plugin.SetMute(false);
  plugin.SetMute(true);
  plugin.SetMute(true);
  plugin.Disable();
  plugin.Disable();
  EXPECT_EQ(plugin.enabled, 1);
  EXPECT_EQ(plugin.muteChanges, 1);
  EXPECT_EQ(plugin.disabled, 1);
  EXPECT_FALSE(plugin.IsEnabled());
  EXPECT_EQ(Messages(log), (std::vector<std::string>{"Enabled plugin $CountingPlugin", "CountingPlugin Mute=True",
                                                     "Disabled plugin $CountingPlugin"}));
  // No extra conditions were set, so the getter gives null.
  EXPECT_EQ(plugin.ExtraConditions(), nullptr);
}

}  // namespace
}  // namespace BW::Ads
