#pragma once
// Test support for the gameplay model: a level from a picture, played by the real GameModel and
// SlideDriver on a stepped frame loop with scripted randomness and private debug options.
// Header-only; included by tests only.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/random/ScriptedRandom.h"
#include "gameplay/GameModel.h"
#include "gameplay/LevelText.h"
#include "gameplay/SlideDriver.h"
#include "servicemenu/DebugOptions.h"
#include "utilities/logging/DevLog.h"
#include "utilities/logging/LogProvider.h"

namespace BW::Gameplay::Testing {

// Captures what the game files through DevLog (which the shipped configuration discards), as
// "category|message" lines, for the lifetime of the object.
class ScopedDevLogCapture {
 public:
  ScopedDevLogCapture() {
    Utilities::LogProvider::Shared().Add(logger_);
    Utilities::LogProvider::Shared().SetDispatching(true);
    Utilities::DevLog::SetLogLevel(Utilities::LogLevel::All);
  }
  ~ScopedDevLogCapture() {
    Utilities::LogProvider::Shared().Remove(logger_);
    Utilities::LogProvider::Shared().SetDispatching(false);
    Utilities::DevLog::SetLogLevel(Utilities::LogLevel::Off);
  }
  ScopedDevLogCapture(const ScopedDevLogCapture&) = delete;
  ScopedDevLogCapture& operator=(const ScopedDevLogCapture&) = delete;

  const std::vector<std::string>& Lines() const { return logger_->lines; }
  bool Contains(const std::string& line) const {
    return std::find(Lines().begin(), Lines().end(), line) != Lines().end();
  }
  void Clear() { logger_->lines.clear(); }

 private:
  struct Recorder final : Utilities::ILogger {
    std::vector<std::string> lines;
    Utilities::LogLevel LogLevel() const override { return Utilities::LogLevel::All; }
    void Log(Utilities::LogLevel, const Utilities::LogCategory& category, std::string_view message) override {
      lines.push_back(category.Category() + "|" + std::string(message));
    }
    void LogException(const Utilities::LogCategory& category, const std::exception& error) override {
      lines.push_back(category.Category() + "|!" + error.what());
    }
  };
  std::shared_ptr<Recorder> logger_ = std::make_shared<Recorder>();
};

// The first two cells AddExtraBalls would pick with these draws queued are `wanted`, in order.
inline std::vector<int> DrawsPicking(std::vector<GridVector> candidates, const std::vector<GridVector>& wanted) {
  std::vector<int> draws;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    auto it = std::find(candidates.begin() + static_cast<std::ptrdiff_t>(i), candidates.end(), wanted[i]);
    const auto k = static_cast<std::size_t>(it - candidates.begin());
    draws.push_back(static_cast<int>(k - i));
    std::swap(candidates[i], candidates[k]);
  }
  return draws;
}

// Free floor cells in row order: the candidates of AddExtraBalls.
inline std::vector<GridVector> ExtraBallCandidates(const IGameModel& model) {
  std::vector<GridVector> out;
  for (int y = 0; y < model.Level().Height(); ++y) {
    for (int x = 0; x < model.Level().Width(); ++x) {
      const GridVector c{x, y};
      bool ball = false;
      for (const auto& b : model.Balls()) ball = ball || b->Cell() == c;
      if (!model.State().HasWall(c) && !ball) out.push_back(c);
    }
  }
  return out;
}

struct Play {
  engine::FrameLoop loop;
  std::shared_ptr<ServiceMenu::DebugOptions> options = std::make_shared<ServiceMenu::DebugOptions>();
  std::shared_ptr<engine::ScriptedRandom> random = std::make_shared<engine::ScriptedRandom>();
  std::unique_ptr<GameModel> model;
  std::unique_ptr<SlideDriver> driver;

  // 'o' in the picture marks extra balls, placed after Start through AddExtraBalls (two at most).
  explicit Play(std::vector<std::string> picture, bool start = true, GameModelInitData init = {}) {
    std::vector<GridVector> extra;
    const int h = static_cast<int>(picture.size());
    for (int row = 0; row < h; ++row) {
      for (std::size_t x = 0; x < picture[static_cast<std::size_t>(row)].size(); ++x) {
        char& c = picture[static_cast<std::size_t>(row)][x];
        if (c == 'o') {
          c = '.';
          extra.push_back({static_cast<int>(x), h - 1 - row});
        }
      }
    }
    std::sort(extra.begin(), extra.end(), [](GridVector a, GridVector b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    model = std::make_unique<GameModel>(LevelFromText(picture), init, GameModelServices{random, &loop, options});
    driver = std::make_unique<SlideDriver>(*model, loop, options);
    if (!start) return;
    model->Start();
    if (!extra.empty()) {
      for (int d : DrawsPicking(ExtraBallCandidates(*model), extra)) random->QueueInt(d);
      model->AddExtraBalls();
    }
  }

  // Plays the letters, settling every swipe.
  void Moves(const std::string& letters) {
    for (char c : letters) driver->PlaySwipe(DirectionFromLetter(c).value_or(GridVector::Zero));
  }
  std::vector<std::string> Picture() const {
    std::vector<std::string> rows;
    std::string text = RenderModelText(*model);
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n') {
        rows.push_back(text.substr(start, i - start));
        start = i + 1;
      }
    }
    return rows;
  }
};

}  // namespace BW::Gameplay::Testing
