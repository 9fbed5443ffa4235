/*
 * Builds the sound library from JSON and looks up its clips by name. FromJson reads the clips
 * first, because the sounds and the music refer to them by name, then the fade settings. A bad
 * entry is reported through the reader and loading goes on. Given a frame loop, it creates the
 * clips by name only and hands their recipes to a SoundSynthesis; without one it synthesises each
 * clip on the spot. Init then indexes the sounds by id.
 */
#include "screen/sound/SoundLibrary.h"

#include <array>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "screen/SettingsFile.h"
#include "screen/sound/SoundSynth.h"
#include "utilities/EnumUtils.h"

namespace BW::Screen {
namespace {

// The position of a name is the number cast to engine::Ease, so the order must match that enum:
// "OutSine" at index 2 becomes the ease with value 2.
constexpr std::array<std::string_view, 31> kEaseNames = {
    "Linear",    "InSine",    "OutSine",    "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",    "InCubic",
    "OutCubic",  "InOutCubic", "InQuart",   "OutQuart",     "InOutQuart", "InQuint",   "OutQuint",     "InOutQuint",
    "InExpo",    "OutExpo",   "InOutExpo",  "InCirc",       "OutCirc",   "InOutCirc",  "InBack",       "OutBack",
    "InOutBack", "InElastic", "OutElastic", "InOutElastic", "InBounce",  "OutBounce",  "InOutBounce"};

// An absent field gives the fallback silently; a name that is not in the table gives the fallback
// and a report.
engine::Ease ReadEase(engine::JsonReader& reader, std::string_view field, engine::Ease fallback) {
  if (!reader.Has(field)) return fallback;
  const std::string name = reader.String(field);
  if (auto ease = EaseByName(name)) return *ease;
  reader.Fail(field, "names no ease: \"" + name + "\"");
  return fallback;
}

}  // namespace

// The match is exact, letter case included, and an unknown name gives nullopt so that the caller
// can choose its own fallback.
std::optional<engine::Ease> EaseByName(std::string_view name) {
  for (std::size_t i = 0; i < kEaseNames.size(); ++i)
    if (kEaseNames[i] == name) return static_cast<engine::Ease>(i);
  return std::nullopt;
}

SoundLibrary::SoundLibrary(std::vector<Sound> sounds, std::vector<std::shared_ptr<engine::AudioClip>> backgroundMusic,
                           AudioAdditionalSettings settings)
    : sounds_(std::move(sounds)), music_(std::move(backgroundMusic)), settings_(settings) {}

SoundLibrary SoundLibrary::FromJson(const nlohmann::json& json, const std::string& source, engine::FrameLoop* synthesiseOn) {
  engine::JsonReader reader(json, source);
  SoundLibrary library;
  library.source_ = source;
  if (const nlohmann::json* clips = reader.Raw("clips"); clips && clips->is_object()) {
    engine::JsonReader clipsReader = reader.Object("clips");
    for (const auto& [name, recipe] : clips->items()) {
      if (synthesiseOn) {
        // The recipe is not read here. The sounds, the music and the synthesis list all share this
        // one clip object, so what is later put into it reaches them all.
        library.clips_.emplace(name, std::make_shared<engine::AudioClip>(name));
        continue;
      }
      engine::JsonReader recipeReader = clipsReader.Object(name);
      // A recipe that makes no sound leaves its name out of clips_, so a sound or music entry that
      // uses the name is reported as well.
      if (auto clip = SoundSynth::FromRecipe(name, recipeReader)) library.clips_.emplace(name, std::move(clip));
      else recipeReader.Fail("tones", "the recipe makes no sound");
    }
  } else if (clips) {
    reader.Fail("clips", "must be an object of recipes");
  }
  for (engine::JsonReader& entry : reader.ObjectsOr("sounds")) {
    Sound sound;
    sound.Id = static_cast<SoundId>(entry.Int("SoundId", -1));
    if (Utilities::EnumName(sound.Id).empty() || sound.Id == SoundId::None)
      entry.Fail("SoundId", "names no sound: " + std::to_string(static_cast<int>(sound.Id)));
    const std::string clip = entry.StringOr("Clip", "");
    sound.AudioClip = library.Clip(clip);
    // An empty name is accepted and leaves the sound without a clip. An unknown name is reported,
    // but the entry is still added.
    if (!clip.empty() && !sound.AudioClip) entry.Fail("Clip", "names no clip of \"clips\": \"" + clip + "\"");
    sound.Loop = entry.BoolOr("Loop", false);
    sound.WithCooldown = entry.BoolOr("WithCooldown", false);
    sound.CooldownDelay = entry.DoubleOr("CooldownDelay", 0);
    sound.Volume = entry.FloatOr("Volume", 1);
    library.sounds_.push_back(std::move(sound));
  }
  for (const std::string& name : reader.StringArrayOr("backgroundMusic")) {
    // Unlike a sound, a music entry with an unknown name is dropped, so this loop adds no null
    // track.
    if (auto clip = library.Clip(name)) library.music_.push_back(std::move(clip));
    else reader.Fail("backgroundMusic", "names no clip of \"clips\": \"" + name + "\"");
  }
  if (auto extra = reader.ObjectOr("additionalSettings")) {
    // Each field's fallback is the value already in the settings, so a partial object changes only
    // what it names.
    AudioAdditionalSettings& s = library.settings_;
    s.MusicFadeDuration = extra->DoubleOr("MusicFadeDuration", s.MusicFadeDuration);
    s.MusicStartFadeValue = extra->FloatOr("MusicStartFadeValue", s.MusicStartFadeValue);
    s.MusicFadeEase = ReadEase(*extra, "MusicFadeEase", s.MusicFadeEase);
    s.SoundFadeTime = extra->DoubleOr("SoundFadeTime", s.SoundFadeTime);
    s.SoundFadeEase = ReadEase(*extra, "SoundFadeEase", s.SoundFadeEase);
  }
  reader.LogErrors();
  if (synthesiseOn && !library.clips_.empty()) {
    // The effects first, in the list's order (the start-up chime is among the first), the long
    // music after them.
    std::vector<SoundSynthesis::Item> order;
    // Skips sounds without a clip and clips already queued, so a shared clip keeps its earliest
    // place: sounds using A, B, A and music B, C give A, B, C.
    const auto add = [&](const std::shared_ptr<engine::AudioClip>& clip) {
      if (!clip) return;
      for (const auto& item : order)
        if (item.clip == clip) return;
      order.push_back({clip->Name(), clip});
    };
    for (const Sound& sound : library.sounds_) add(sound.AudioClip);
    for (const auto& clip : library.music_) add(clip);
    // Last come the clips that no sound or track uses, so every clip ends up in the queue.
    for (const auto& [name, clip] : library.clips_) add(clip);
    library.synthesis_ = std::make_shared<SoundSynthesis>(json, source, std::move(order), *synthesiseOn);
  }
  return library;
}

SoundLibrary SoundLibrary::Load(const std::filesystem::path& file, engine::FrameLoop* synthesiseOn) {
  nlohmann::json json;
  // An unreadable file gives an empty library with default settings instead of stopping the game.
  if (!ReadSettingsFile(file, json, "the game plays without sound effects and music")) return {};
  return FromJson(json, file.string(), synthesiseOn);
}

void SoundLibrary::Init() {
  // Without clearing, a second call would find each id already present and log it as a duplicate.
  sfx_.clear();
  for (const Sound& sound : sounds_) {
    // emplace does not overwrite, which is what makes the first entry win.
    if (!sfx_.emplace(sound.Id, sound).second)
      engine::LogError((source_.empty() ? std::string("sound library") : source_) + ": sound " +
                       std::string(Utilities::EnumName(sound.Id)) + " is listed twice; the first entry is kept");
  }
}

std::shared_ptr<engine::AudioClip> SoundLibrary::Clip(const std::string& name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

// Builds a sound outside the list, with no loop or cooldown. An unknown clip name is not reported
// here; it leaves AudioClip null.
Sound SoundLibrary::CustomSound(const std::string& clip, float volume) const {
  Sound sound;
  sound.Id = SoundId::BallHitCustom;
  sound.AudioClip = Clip(clip);
  sound.Volume = volume;
  return sound;
}

}  // namespace BW::Screen
