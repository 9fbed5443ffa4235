// startup_measure: starts the game again and again as a returning player would (the terms and the
// consent already answered, the remote values from the shipped defaults, the other stand-ins
// answering at once, the ad network's start included) and times, from the process start, the first drawn frame and the level coming
// up playable, headless and in the window. Goals: 300 ms to the first frame, 1 s to the level.
//
//   startup_measure [RUNS]   (the window runs are left out when no window can be opened)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kFirstFrameGoalMs = 300;
constexpr double kLevelGoalMs = 1000;

struct Times {
  std::optional<double> firstFrameMs, levelMs;
  std::string output;
};

double Since(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// Runs the game on `data` and stamps the lines it prints as they arrive.
Times Run(const std::vector<std::string>& args, const fs::path& data) {
  Times times;
  const auto start = Clock::now();
  app::testing::RunProgram(SLIDEPAINT_PROGRAM, args, data, 022, [&](std::string_view text) {
    times.output += text;
    if (!times.firstFrameMs && times.output.find("Boot: the first frame is drawn") != std::string::npos)
      times.firstFrameMs = Since(start);
    if (!times.levelMs && times.output.find("Boot: the level is up") != std::string::npos) times.levelMs = Since(start);
  });
  return times;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// False when a goal is missed or a run never got there.
bool Measure(const char* name, const std::vector<std::string>& args, const fs::path& data, int runs) {
  std::vector<double> first, level;
  for (int i = 0; i < runs; ++i) {
    const Times t = Run(args, data);
    if (!t.firstFrameMs || !t.levelMs) {
      if (t.output.find("no window could be opened") != std::string::npos) {
        std::printf("%-9s skipped: no window could be opened\n", name);
        return true;
      }
      std::printf("%-9s run %d never reached the level:\n%s\n", name, i + 1, t.output.c_str());
      return false;
    }
    first.push_back(*t.firstFrameMs);
    level.push_back(*t.levelMs);
  }
  const double firstWorst = *std::max_element(first.begin(), first.end());
  const double levelWorst = *std::max_element(level.begin(), level.end());
  std::printf("%-9s first drawn frame: median %6.1f ms, worst %6.1f ms (goal %.0f) | playable level: median %6.1f ms, "
              "worst %6.1f ms (goal %.0f)\n",
              name, Median(first), firstWorst, kFirstFrameGoalMs, Median(level), levelWorst, kLevelGoalMs);
  return firstWorst <= kFirstFrameGoalMs && levelWorst <= kLevelGoalMs;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  const fs::path data = fs::temp_directory_path() / ("slidepaint-startup-" + std::to_string(::getpid()));
  fs::remove_all(data);
  // The shipped ad network, starting at once instead of after its scripted delay (the boot waits for it).
  const fs::path adsScript = fs::temp_directory_path() / ("slidepaint-startup-ads-" + std::to_string(::getpid()) + ".json");
  {
    std::ifstream shipped(fs::path(BW_ASSETS_DIR) / "sdk" / "mediation.json");
    nlohmann::json script = nlohmann::json::parse(shipped, nullptr, false);
    if (script.is_discarded() || !script.is_object()) script = nlohmann::json::object();
    script["init"] = {{"result", "success"}, {"delay_ms", 0}};
    std::ofstream(adsScript) << script.dump(2);
  }
  const auto with = [&](std::vector<std::string> args) {
    args.insert(args.end(), {"--ads-script", adsScript.string()});
    return args;
  };
  // The first launch answers the terms and the consent form; every measured launch is a later one.
  const Times setUp = Run(with({"--headless", "--frames", "1", "--script", "Agree,Accept"}), data);
  if (!setUp.levelMs) {
    std::printf("the first launch never reached the level:\n%s\n", setUp.output.c_str());
    return 1;
  }
  // Each run stops 30 frames after the level is up (the window paces them at the display's rate).
  bool met = Measure("headless", with({"--headless", "--frames", "30", "--script", "R"}), data, runs);
  met = Measure("window", with({"--frames", "120", "--size", "540x960"}), data, runs) && met;
  fs::remove_all(data);
  fs::remove(adsScript);
  std::printf("%s\n", met ? "All start-up goals met." : "A start-up goal was missed.");
  return met ? 0 : 1;
}
