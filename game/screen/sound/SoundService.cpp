/*
 * Moves playback records between an idle pool and one playing set per SoundId. PlaySoundById looks
 * the id up and hands over to PlayCustom, which drops, parks or starts the request; Tick then
 * finds records that have run out or been cancelled, and BackToPool resets them for reuse.
 * Requests parked in `waiting_` re-enter PlayCustom through OnClipFilled. Start must run first,
 * because it builds the id map and the music tracks. Music has its own sources outside the pool,
 * and `musicWanted_` carries the wish to hear it over to clips that arrive late.
 */
#include "screen/sound/SoundService.h"

#include <fmt/format.h>

#include "engine/tween/Tweens.h"
#include "utilities/logging/DevLog.h"

namespace BW::Screen {
namespace {

using Utilities::AppLogCategory;
using Utilities::DevLog;

// The clip length is reached by summing frame deltas; this keeps rounding from adding a frame.
constexpr double kEndTolerance = 1e-9;

// Falls back to the number for a value without a name, so a log line still identifies the id.
std::string NameOf(SoundId id) {
  std::string_view name = Utilities::EnumName(id);
  return name.empty() ? std::to_string(static_cast<int>(id)) : std::string(name);
}

}  // namespace

engine::Tween AudioEffectController::FadeAudio(std::shared_ptr<engine::AudioSource> source, float start, float target,
                                               double duration, engine::Ease ease) const {
  source->SetVolume(start);
  // The tween holds the source weakly, so a running fade doesn't keep a source alive and does
  // nothing once it is gone.
  std::weak_ptr<engine::AudioSource> weak = source;
  engine::Tween tween = engine::VirtualFloat(start, target, duration, [weak](const float& volume) {
    if (auto s = weak.lock()) s->SetVolume(volume);
  });
  tween.SetEase(ease);
  return tween;
}

engine::Tween AudioEffectController::FadeSound(std::shared_ptr<engine::AudioSource> source) const {
  // Read before the call: arguments are evaluated in no fixed order, and the same call moves
  // `source` away.
  const float from = source->Volume();
  return FadeAudio(std::move(source), from, 0, settings_.SoundFadeTime, settings_.SoundFadeEase);
}

engine::Tween AudioEffectController::FadeMusic(std::shared_ptr<engine::AudioSource> source, float target) const {
  return FadeAudio(std::move(source), settings_.MusicStartFadeValue, target, settings_.MusicFadeDuration,
                   settings_.MusicFadeEase);
}

void MusicSourceController::Play() {
  // Ends the previous fade so that two fades never write the same source's volume. After a Stop it
  // also ends the fade whose completion would stop the source. The new fade sets the start volume
  // before the source plays, so the track doesn't begin at its old level.
  fade_.Kill();
  fade_ = effects_->FadeMusic(source_, 1);
  source_->Play();
}

void MusicSourceController::Stop() {
  fade_.Kill();
  fade_ = effects_->FadeMusic(source_, 0);
  std::weak_ptr<engine::AudioSource> weak = source_;
  fade_.OnComplete([weak] {
    if (auto s = weak.lock()) s->Stop();
  });
}

// `effects_` copies its settings from the member `library_`, not from the parameter, which has
// been moved from by then. This relies on `library_` being declared before `effects_`.
SoundService::SoundService(std::shared_ptr<engine::AudioSystem> audio, SoundLibrary library,
                           std::shared_ptr<Core::IPlayerPreferences> preferences, engine::FrameLoop& loop)
    : audio_(std::move(audio)),
      library_(std::move(library)),
      preferences_(std::move(preferences)),
      loop_(loop),
      effects_(library_.AdditionalSettings()) {
  ticker_ = loop_.AddTicker(engine::FramePhase::Tasks, [this](const engine::FrameTime& time) { Tick(time); });
}

SoundService::~SoundService() {
  // The ticker, the clip signal and the completion of a sound fade all capture `this`, so they are
  // cut off before any member goes away.
  ticker_.Disconnect();
  clipFilled_.Disconnect();
  for (auto& [id, set] : playing_)
    for (const auto& playing : set) playing->fade.Kill();
  music_.clear();
}

void SoundService::Start() {
  if (started_) return;
  started_ = true;
  mainSource_ = audio_->CreateSource();
  mainSource_->SetEnabled(preferences_->IsSoundEnabled());
  auto main = std::make_shared<Playing>();
  main->source = mainSource_;
  pool_.push_back(std::move(main));
  for (SoundId id : Utilities::EnumMembers<SoundId>::Values) {
    playing_[id];
    // Minus infinity means no earlier play counts as recent, so the first play of an id isn't held
    // back by its cooldown.
    lastPlayTime_[id] = -std::numeric_limits<double>::infinity();
  }
  library_.Init();
  if (SoundSynthesis* synthesis = library_.Synthesis())
    clipFilled_ = synthesis->ClipFilled().Connect([this](const std::shared_ptr<engine::AudioClip>& clip) { OnClipFilled(clip); });
  for (const auto& clip : library_.BackgroundMusic()) {
    auto source = audio_->CreateSource();
    source->SetClip(clip);
    source->SetLoop(true);
    music_.push_back(std::make_unique<MusicSourceController>(std::move(source), effects_));
  }
}

bool SoundService::IsMusicEnabled() const { return preferences_->IsMusicEnabled(); }

void SoundService::SetMusicEnabled(bool value) {
  preferences_->SetMusicEnabled(value);
  // Unlike PlayBackgroundMusic, switching music on starts the tracks whether or not they were
  // asked for earlier.
  musicWanted_ = value;
  for (auto& track : music_) value ? track->Play() : track->Stop();
}

bool SoundService::IsSoundEnabled() const { return preferences_->IsSoundEnabled(); }

void SoundService::SetSoundEnabled(bool value) {
  preferences_->SetSoundEnabled(value);
  if (mainSource_) mainSource_->SetEnabled(value);
  // Each source has its own enabled flag and TakeSource hands out pooled ones unchanged, so
  // playing and idle sources must both be updated.
  for (auto& [id, set] : playing_)
    for (const auto& playing : set) playing->source->SetEnabled(value);
  for (const auto& idle : pool_) idle->source->SetEnabled(value);
}

void SoundService::StopAllSoundById(SoundId id) {
  auto it = playing_.find(id);
  if (it == playing_.end()) return;
  // Stops only the sources; the records stay in the set. Tick returns a one-shot when its clip
  // length has passed, and a loop when its token is cancelled, without a fade because its source
  // is already silent.
  for (const auto& playing : it->second) playing->source->Stop();
}

void SoundService::PlayBackgroundMusic() {
  if (!IsMusicEnabled()) return;
  musicWanted_ = true;
  for (auto& track : music_) track->Play();
}

void SoundService::StopBackgroundMusic() {
  musicWanted_ = false;
  for (auto& track : music_) track->Stop();
}

void SoundService::OnClipFilled(const std::shared_ptr<engine::AudioClip>& clip) {
  // Asked for while the clip was being made: played now, in the order they were asked for.
  std::vector<std::pair<Sound, engine::CancellationToken>> ready;
  // Matching requests leave `waiting_` before any is played, because PlayCustom may append to that
  // vector. A request cancelled while it waited is dropped below.
  std::erase_if(waiting_, [&](auto& entry) {
    if (entry.first.AudioClip != clip) return false;
    ready.push_back(std::move(entry));
    return true;
  });
  for (auto& [sound, token] : ready)
    if (!token.IsCancellationRequested()) PlayCustom(sound, std::move(token));
  if (!musicWanted_) return;
  for (auto& track : music_)
    if (track->Source()->Clip() == clip) track->Play();
}

void SoundService::PlaySoundById(SoundId id, engine::CancellationToken token) {
  auto it = library_.SfxSounds().find(id);
  if (it == library_.SfxSounds().end()) {
    DevLog::Error(AppLogCategory::Sound, fmt::format("Sound with id {0} not found", NameOf(id)));
    return;
  }
  PlayCustom(it->second, std::move(token));
}

void SoundService::PlayCustom(const Sound& sound, engine::CancellationToken token) {
  if (!IsSoundEnabled()) return;
  if (!sound.AudioClip) {
    DevLog::Error(AppLogCategory::Sound, fmt::format("{0}. AudioClip is null", NameOf(sound.Id)));
    return;
  }
  // Parking comes before the cooldown check, so a waiting request doesn't use up the cooldown; it
  // is tested when the sound really starts.
  if (!sound.AudioClip->Filled()) {
    waiting_.emplace_back(sound, std::move(token));
    return;
  }
  const double now = loop_.Now(engine::Clock::Realtime);
  // Keyed by id, so sounds that share an id, such as custom hit sounds, share one cooldown. A
  // dropped repeat leaves the time as it was: with a 0.1 s delay, plays at 0 and 0.1 s start even
  // if one at 0.05 s was refused.
  double& last = lastPlayTime_.try_emplace(sound.Id, -std::numeric_limits<double>::infinity()).first->second;
  if (sound.WithCooldown && !sound.TryPassCooldown(last, now)) return;
  last = now;

  std::shared_ptr<Playing> playing = TakeSource();
  engine::AudioSource& source = *playing->source;
  source.SetLoop(sound.Loop);
  source.SetVolume(sound.Volume);
  if (sound.Loop) {
    source.SetClip(sound.AudioClip);
    source.Play();
  } else {
    source.PlayOneShot(sound.AudioClip);
  }
  playing->id = sound.Id;
  playing->loop = sound.Loop;
  // Scaled time, unlike `now` above, because Tick compares it with the frame's scaled time.
  playing->startTime = loop_.Now(engine::Clock::Scaled);
  playing->length = sound.AudioClip->Length();
  playing->token = std::move(token);
  playing->fading = false;
  playing_[sound.Id].insert(std::move(playing));
}

void SoundService::Mute(bool mute) { audio_->SetGlobalVolume(mute ? 0.0f : 1.0f); }

std::size_t SoundService::PlayingCount(SoundId id) const {
  auto it = playing_.find(id);
  return it == playing_.end() ? 0 : it->second.size();
}

std::shared_ptr<SoundService::Playing> SoundService::TakeSource() {
  if (!pool_.empty()) {
    auto idle = std::move(pool_.front());
    pool_.pop_front();
    return idle;
  }
  auto made = std::make_shared<Playing>();
  made->source = audio_->CreateSource();
  // A new source copies the main source's flag, or the preference before Start has made one.
  made->source->SetEnabled(mainSource_ ? mainSource_->Enabled() : IsSoundEnabled());
  return made;
}

void SoundService::Tick(const engine::FrameTime& time) {
  // Records are collected first, since BackToPool erases from the sets being walked here. One
  // already fading is skipped and returns when its fade completes.
  std::vector<std::shared_ptr<Playing>> ended;
  std::vector<std::shared_ptr<Playing>> cancelled;
  for (const auto& [id, set] : playing_)
    for (const auto& playing : set) {
      if (playing->fading) continue;
      if (playing->token.IsCancellationRequested()) cancelled.push_back(playing);
      else if (!playing->loop && time.time - playing->startTime + kEndTolerance >= playing->length)
        ended.push_back(playing);
    }
  for (const auto& playing : ended) BackToPool(playing);
  for (const auto& playing : cancelled) {
    if (!playing->source->IsPlaying()) {
      BackToPool(playing);
      continue;
    }
    playing->fading = true;
    playing->fade = effects_.FadeSound(playing->source);
    // The record owns the fade, so a strong pointer in its callback would form a cycle.
    std::weak_ptr<Playing> weak = playing;
    playing->fade.OnComplete([this, weak] {
      if (auto p = weak.lock()) BackToPool(p);
    });
  }
}

void SoundService::BackToPool(const std::shared_ptr<Playing>& playing) {
  // Its own reference keeps the record alive while its fade is cleared and its set entry erased.
  // The id must not have changed since PlayCustom inserted it, or the erase would miss. Volume
  // isn't reset, because PlayCustom sets it before each start.
  std::shared_ptr<Playing> keep = playing;
  keep->source->Stop();
  keep->fade.Kill();
  keep->fade = {};
  keep->source->SetClip(nullptr);
  keep->source->SetLoop(false);
  keep->fading = false;
  keep->token = {};
  playing_[keep->id].erase(keep);
  pool_.push_back(std::move(keep));
}

}  // namespace BW::Screen
