/*
 * Holds the tweens in two lists and advances them in the loop's Tweens phase. New ones wait in
 * added_ until the next Tick moves them to running_, so a tween made by a callback never advances
 * in the same pass. Killed or nested entries may stay listed until the sweep at the end of Tick;
 * queries skip them through Gone. Managers also register in a list kept by their loop, whose last
 * entry is the current one.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {
// The managers alive on one loop, oldest first.
struct LiveManagers {
  std::shared_ptr<std::vector<TweenManager*>> list = std::make_shared<std::vector<TweenManager*>>();
};

bool Gone(const std::shared_ptr<detail::TweenCore>& t) { return t->killed || t->inSequence; }
}  // namespace

TweenManager::TweenManager(FrameLoop& loop) {
  auto live = loop.Extension<LiveManagers>()->list;
  live->push_back(this);
  live_ = live;
  ticker_ = loop.AddTicker(FramePhase::Tweens, [this](const FrameTime& time) { Tick(time); });
}

TweenManager::~TweenManager() {
  // Handles can keep a tween alive after its manager, so the back pointers are cleared here.
  for (auto* list : {&running_, &added_})
    for (auto& t : *list) t->manager = nullptr;
  if (auto live = live_.lock()) std::erase(*live, this);
}

TweenManager* TweenManager::Current() {
  FrameLoop* loop = FrameLoop::Current();
  if (!loop) return nullptr;
  const auto& live = *loop->Extension<LiveManagers>()->list;
  return live.empty() ? nullptr : live.back();
}

void TweenManager::SetCapacity(std::size_t tweens, std::size_t sequences) {
  capacity_ = tweens + sequences;
  // Each list gets the full room, since new tweens sit in added_ before they move: 1500 and 50
  // reserve 1550 in both.
  running_.reserve(capacity_);
  added_.reserve(capacity_);
}

Tween TweenManager::Add(std::shared_ptr<detail::TweenCore> core) {
  core->manager = this;
  added_.push_back(core);
  return Tween(std::move(core));
}

Sequence TweenManager::AddSequence() {
  auto core = std::make_shared<detail::SequenceCore>();
  core->manager = this;
  added_.push_back(core);
  return Sequence(std::move(core));
}

void TweenManager::Remove(detail::TweenCore& core) {
  core.manager = nullptr;
  // While ticking the lists are squeezed after the pass; inSequence/killed mark the entry.
  if (ticking_) return;
  auto same = [&](const auto& t) { return t.get() == &core; };
  std::erase_if(running_, same);
  std::erase_if(added_, same);
}

int TweenManager::KillTweensOf(const void* target, bool complete) {
  // Null is the target of a tween that was given none, so matching it would kill unrelated tweens.
  if (!target) return 0;
  // Copy: a kill callback may start or kill other tweens.
  std::vector<std::shared_ptr<detail::TweenCore>> hit;
  for (auto* list : {&running_, &added_})
    for (auto& t : *list)
      if (t->target == target && !Gone(t)) hit.push_back(t);
  for (auto& t : hit) t->Kill(complete);
  // Counts the tweens matched up front, including one that an earlier kill callback has already
  // ended.
  return static_cast<int>(hit.size());
}

bool TweenManager::IsTweening(const void* target) const {
  for (const auto* list : {&running_, &added_})
    for (const auto& t : *list)
      if (t->target == target && !Gone(t)) return true;
  return false;
}

int TweenManager::KillAll(bool complete) {
  std::vector<std::shared_ptr<detail::TweenCore>> all;
  for (auto* list : {&running_, &added_})
    for (auto& t : *list)
      if (!Gone(t)) all.push_back(t);
  for (auto& t : all) t->Kill(complete);
  return static_cast<int>(all.size());
}

std::size_t TweenManager::ActiveCount() const {
  std::size_t n = 0;
  for (const auto* list : {&running_, &added_})
    for (const auto& t : *list)
      if (!Gone(t)) ++n;
  return n;
}

void TweenManager::Tick(const FrameTime& time) {
  // Thrown before the guard below exists, so the outer pass keeps its flag.
  if (ticking_) throw std::logic_error("TweenManager::Tick re-entered");
  ticking_ = true;
  // Clears the flag even when a callback throws; otherwise each later Tick would be refused.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{ticking_};
  // Tweens made before this phase join now; ones made during it wait for the next frame.
  running_.insert(running_.end(), added_.begin(), added_.end());
  added_.clear();
  const std::size_t count = running_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Hold a reference: a callback may drop the last handle to this tween.
    std::shared_ptr<detail::TweenCore> t = running_[i];
    if (Gone(t)) continue;
    t->Advance(time.Delta(t->clock));
  }
  std::erase_if(running_, [](const auto& t) {
    if (!Gone(t)) return false;
    if (t->manager && !t->inSequence) t->manager = nullptr;
    return true;
  });
  // Tweens made and then killed or nested during this pass leave here, without ever reaching
  // running_.
  std::erase_if(added_, Gone);
}

}  // namespace engine
