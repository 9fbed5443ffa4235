#pragma once
// Timelines made in code and the component that plays them.
//
// A TimelineAsset is a list of outputs (tracks), each with a stream name and a kind: an animation
// clip played from a start time, an activation window, or markers. The director binds each
// output to a node, advances its time in the Components phase and applies every output. Markers
// fire once each time the director's time passes them going forward, including a jump made with
// SetTime (so moving straight to the end still fires what lies between).

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

struct TimelineMarker {
  double time = 0;
  std::string name;
};

struct TimelineTrack {
  enum class Kind { Animation, Activation, Markers };
  std::string streamName;
  Kind kind = Kind::Animation;
  std::shared_ptr<const AnimationClip> clip;  // Animation
  double start = 0;                            // Animation: clip time 0; Activation: on from here
  double end = 0;                              // Activation: off from here
  std::vector<TimelineMarker> markers;         // Markers
};

struct TimelineAsset {
  std::string name;
  double duration = 0;
  std::vector<TimelineTrack> tracks;
};

class TimelineDirector : public Component {
 public:
  enum class WrapMode { None, Hold, Loop };

  WrapMode wrapMode = WrapMode::None;
  Clock clock = Clock::Scaled;

  const std::shared_ptr<const TimelineAsset>& Asset() const { return asset_; }
  // Replaces the asset; bindings are kept per output index.
  void SetAsset(std::shared_ptr<const TimelineAsset> asset);

  // Plays from the current time (from 0 once it has stopped at the end).
  void Play();
  void Play(std::shared_ptr<const TimelineAsset> asset);
  void Pause();
  // Stops and rewinds to 0 (nothing is applied).
  void Stop();
  bool IsPlaying() const { return playing_; }
  double Time() const { return time_; }
  // Moves to `seconds` and applies the outputs there, firing markers passed on the way forward.
  void SetTime(double seconds);
  double Duration() const { return asset_ ? asset_->duration : 0; }

  // The outputs of the asset, in order (empty without an asset).
  const std::vector<TimelineTrack>& Outputs() const;
  void SetGenericBinding(std::size_t output, Node* node);
  Node* GetGenericBinding(std::size_t output) const;

  // Applies the outputs at the current time.
  void Evaluate();

  // A marker's name as the time passes it; the node bound to its output may be nullptr.
  Signal<const std::string&> MarkerReached;
  // The director reached the end with WrapMode::None and stopped.
  Signal<> Stopped;

 protected:
  void Update(const FrameTime& time) override;

 private:
  void Advance(double to);
  void FireMarkers(double from, double to);
  std::shared_ptr<const TimelineAsset> asset_;
  std::vector<Ref<Node>> bindings_;
  double time_ = 0;
  bool playing_ = false;
};

}  // namespace engine
