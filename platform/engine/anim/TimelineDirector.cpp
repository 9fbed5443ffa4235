/*
 * Moves a time along an asset's tracks, applies each track to its bound node and reports the
 * markers passed. Update and SetTime both end in Advance, which fires markers first, then stores
 * the new time and calls Evaluate. Bindings belong to output indexes, not to tracks, so they
 * survive a change of asset.
 */
#include "engine/anim/TimelineDirector.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {
const std::vector<TimelineTrack> kNoTracks;
}

void TimelineDirector::SetAsset(std::shared_ptr<const TimelineAsset> asset) {
  asset_ = std::move(asset);
  if (asset_ && bindings_.size() < asset_->tracks.size()) bindings_.resize(asset_->tracks.size());
}

const std::vector<TimelineTrack>& TimelineDirector::Outputs() const { return asset_ ? asset_->tracks : kNoTracks; }

void TimelineDirector::SetGenericBinding(std::size_t output, Node* node) {
  if (output >= bindings_.size()) bindings_.resize(output + 1);
  bindings_[output] = node ? node->GetRef() : Ref<Node>{};
}

Node* TimelineDirector::GetGenericBinding(std::size_t output) const {
  return output < bindings_.size() ? bindings_[output].Get() : nullptr;
}

void TimelineDirector::Play() {
  if (!asset_) return;
  if (time_ >= Duration() && wrapMode != WrapMode::Hold) time_ = 0;
  playing_ = true;
  // Advance leaves out the time it starts from, so a marker at 0 would be missed; -1 as the lower
  // bound lets it in.
  if (time_ == 0) FireMarkers(-1, 0);  // markers at the very start
  Evaluate();
}

void TimelineDirector::Play(std::shared_ptr<const TimelineAsset> asset) {
  SetAsset(std::move(asset));
  Play();
}

void TimelineDirector::Pause() { playing_ = false; }

void TimelineDirector::Stop() {
  playing_ = false;
  time_ = 0;
}

void TimelineDirector::SetTime(double seconds) {
  Advance(std::max(0.0, seconds));
}

void TimelineDirector::Update(const FrameTime& time) {
  if (!playing_ || !asset_) return;
  Advance(time_ + time.Delta(clock));
}

void TimelineDirector::Advance(double to) {
  const double duration = Duration();
  const double from = time_;
  if (to < duration || duration <= 0) {
    if (duration <= 0) to = 0;
    if (to > from) FireMarkers(from, to);
    time_ = to;
    Evaluate();
    return;
  }
  switch (wrapMode) {
    case WrapMode::Loop: {
      FireMarkers(from, duration);
      time_ = std::fmod(to, duration);
      // The second pass covers the new lap from its start. With duration 10, going from 9.5 to
      // 10.25 fires markers in (9.5, 10], sets the time to 0.25, then fires those from 0 through
      // 0.25.
      FireMarkers(-1, time_);
      Evaluate();
      return;
    }
    case WrapMode::Hold:
      FireMarkers(from, duration);
      time_ = duration;
      Evaluate();
      return;
    case WrapMode::None:
      FireMarkers(from, duration);
      time_ = duration;
      Evaluate();
      if (playing_) {
        // Cleared before the signal, so a handler may call Play again, which rewinds to 0. A
        // paused director moved to the end by SetTime raises nothing.
        playing_ = false;
        Stopped();
      }
      return;
  }
}

void TimelineDirector::FireMarkers(double from, double to) {
  if (!asset_) return;
  // Copy: a handler may swap the asset.
  const auto asset = asset_;
  for (const TimelineTrack& track : asset->tracks) {
    if (track.kind != TimelineTrack::Kind::Markers) continue;
    for (const TimelineMarker& m : track.markers)
      if (m.time > from && m.time <= to) MarkerReached(m.name);
  }
}

void TimelineDirector::Evaluate() {
  if (!asset_) return;
  const auto asset = asset_;
  for (std::size_t i = 0; i < asset->tracks.size(); ++i) {
    const TimelineTrack& track = asset->tracks[i];
    Node* node = GetGenericBinding(i);
    if (!node) continue;
    switch (track.kind) {
      case TimelineTrack::Kind::Animation:
        if (track.clip && time_ >= track.start)
          track.clip->Sample(*node, static_cast<float>(std::min<double>(time_ - track.start, track.clip->Length())));
        break;
      case TimelineTrack::Kind::Activation:
        // The window is half open: with start 2 and end 5 the node is on at 2 and off at 5.
        node->SetActive(time_ >= track.start && time_ < track.end);
        break;
      case TimelineTrack::Kind::Markers:
        break;
    }
  }
}

}  // namespace engine
