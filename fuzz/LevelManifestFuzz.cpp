// The level manifest as the game reads it: any bytes as "levels_configs.json", over a levels folder
// that holds two level files, next to a file outside it. The reader never throws; every problem
// names the manifest; only files inside the levels folder are ever read.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "engine/testing/TempDirectory.h"
#include "gameplay/LevelsConfigList.h"

namespace {

using BW::Fuzz::Require;

constexpr const char* kFirstLevel = R"({"field":[[0,0,0],[0,1,0],[0,0,0]]})";
constexpr const char* kSecondLevel = R"({"field":[[0,0,0,0],[0,1,1,0],[0,0,0,0]]})";

// levels/a.json and levels/sub/b.json inside a private folder, and outside.json beside "levels".
class LevelsFolder {
 public:
  LevelsFolder() {
    std::filesystem::create_directories(Root() / "sub");
    Write(Root() / "a.json", kFirstLevel);
    Write(Root() / "sub" / "b.json", kSecondLevel);
    Write(folder_.Path() / "outside.json", R"({"field":[[0]], "id":"outside the levels folder"})");
  }
  std::filesystem::path Root() const { return folder_.Path() / "levels"; }

 private:
  static void Write(const std::filesystem::path& path, const char* text) { std::ofstream(path) << text; }
  engine::testing::TempDirectory folder_{"slidepaint-fuzz"};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const BW::Fuzz::QuietLog quiet;
  static const LevelsFolder folder;

  const BW::Gameplay::LevelsConfigListReadResult read =
      BW::Gameplay::ReadLevelsConfigList(BW::Fuzz::AsText(data, size), folder.Root(), "levels_configs.json");
  for (const std::string& error : read.errors) {
    Require(error.rfind("levels_configs.json", 0) == 0, "a manifest problem does not name the manifest", error);
  }
  for (const auto& config : read.list.LevelsConfigs()) {
    for (const auto& level : config->Settings().Levels()) {
      if (!level.Asset.ReadError.empty()) continue;
      Require(level.Asset.Text == kFirstLevel || level.Asset.Text == kSecondLevel,
              "the manifest read a file outside the levels folder", level.Asset.Name);
    }
  }
  return 0;
}
