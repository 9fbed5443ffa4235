/*
 * Validates player names, loads the bots' name list, and builds the profile rows for the player
 * and the bots. The player's row is not cached: it is put together on request from the save and
 * the avatar provider, so a listener of ProfileDataChanged gets the values current at the raise.
 * Bot rows depend only on the settings, the avatar count and the seed passed in, so they need no
 * storage. The constructor stores a default name before it subscribes to ball changes.
 */
#include "rating/ProfileService.h"

#include <set>

#include <nlohmann/json.hpp>

#include "core/ISaveService.h"
#include "core/SaveKeys.h"
#include "engine/json/Json.h"
#include "engine/random/SeededRandom.h"

namespace BW::Rating {

namespace {

// Expects well-formed UTF-8 and looks only at lead bytes: a two-byte letter counts 1, while an
// emoji such as F0 9F 98 80 counts 2 for F0 and nothing for the rest.
std::size_t Utf16Length(const std::string& utf8) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if ((c & 0xC0) == 0x80) continue;  // continuation byte
    units += c >= 0xF0 ? 2 : 1;         // four-byte sequences are surrogate pairs
  }
  return units;
}

bool IsLineBreak(char32_t c) { return c == U'\n' || c == U'\r' || c == 0x85 || c == 0x2028 || c == 0x2029; }

bool IsWhiteSpace(char32_t c) {
  return c == U' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

BotProfilesSettings BotProfilesSettings::FromJson(const nlohmann::json& json, const std::string& source) {
  engine::JsonReader root(json, source);
  BotProfilesSettings settings;
  settings.InitialProfileId = root.IntOr("InitialProfileId", 1);
  // Bot ids count up from this value, so 0 or less would let a bot take the player's id.
  if (settings.InitialProfileId <= 0) {
    root.Fail("InitialProfileId", "must be above 0 (0 is the player); 1 is used");
    settings.InitialProfileId = 1;
  }
  std::set<std::string> seen;
  const auto names = root.StringArray("Names");
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The empty test comes first, so an empty name is never entered in the set; of repeated names
    // the first keeps its place.
    if (names[i].empty() || !seen.insert(names[i]).second) {
      root.Fail("Names[" + std::to_string(i) + "]", names[i].empty() ? "is empty; dropped" : "repeats '" + names[i] + "'; dropped");
      continue;
    }
    settings.Names.push_back(names[i]);
  }
  root.LogErrors();
  return settings;
}

bool PlayerNameValidator::Validate(const std::string& playerName, NameValidationError& error) const {
  error = NameValidationError::None;
  const std::size_t length = Utf16Length(playerName);
  if (length < static_cast<std::size_t>(NICKNAME_MIN_LENGTH)) {
    error = NameValidationError::MinLength;
    return false;
  }
  if (length > static_cast<std::size_t>(NICKNAME_MAX_LENGTH)) {
    error = NameValidationError::MaxLength;
    return false;
  }
  // ".+" finds one or more characters other than a line break anywhere in the name.
  for (char c : playerName) {
    if (c != '\n' && c != '\r') return true;
  }
  error = NameValidationError::InvalidCharacters;
  return false;
}

char32_t PlayerNameValidator::Validate(std::u32string& text, std::size_t& position, char32_t character) {
  // Spaces and tabs vanish without an error event, while line breaks, which also count as white
  // space, must fall through to the reporting branch below.
  if (IsWhiteSpace(character) && !IsLineBreak(character)) return 0;
  if (IsLineBreak(character) || character == 0) {
    InputErrorOccured.Raise(NameValidationError::InvalidCharacters);
    return 0;
  }
  // The limit is in UTF-16 units but the text holds code points, so anything from 0x10000 up
  // counts twice.
  std::size_t units = 0;
  for (char32_t c : text) units += c >= 0x10000 ? 2 : 1;
  if (units < static_cast<std::size_t>(NICKNAME_MAX_LENGTH)) {
    position = std::min(position, text.size());
    text.insert(text.begin() + static_cast<std::ptrdiff_t>(position), character);
    ++position;
    return character;
  }
  InputErrorOccured.Raise(NameValidationError::MaxLength);
  return 0;
}

ProfileService::ProfileService(BotProfilesSettings settings, std::shared_ptr<AvatarProvider> avatars,
                               Core::ISaveService& save, engine::Signal<>* ballChanged, engine::IRandom& random)
    : settings_(std::move(settings)), avatars_(std::move(avatars)), save_(save) {
  GenerateDefaultPlayerName(random);
  if (ballChanged != nullptr) {
    ballChanged_ = ballChanged->Connect([this] { ProfileDataChanged.Raise(GetPlayerData()); });
  }
}

void ProfileService::GenerateDefaultPlayerName(engine::IRandom& random) {
  if (save_.HasKey(Core::RatingSaveKeys::PLAYER_NAME)) return;
  std::string name = "Player";
  // Drawn digits 0, 4, 2 give "Player042"; nine characters fit the validator's 3 to 10.
  for (int i = 0; i < 3; ++i) name += static_cast<char>('0' + random.Range(0, 10));
  save_.Save(Core::RatingSaveKeys::PLAYER_NAME, name);
}

std::vector<ProfileData> ProfileService::GetBotsProfileData(std::int32_t botsCount, std::int32_t leagueBotsSeed) const {
  engine::SeededRandom random(leagueBotsSeed);
  std::vector<std::string> names = settings_.Names;
  const auto n = static_cast<std::int32_t>(names.size());
  // Shuffles the whole list whatever botsCount is, so with one seed a shorter request returns the
  // first rows of a longer one. Names and icons share one random stream: adding, removing or
  // reordering draws changes the bots of every seed.
  for (std::int32_t i = 0; i < n; ++i) {
    std::swap(names[i], names[i + random.Next(0, n - i)]);
  }
  std::vector<ProfileData> bots;
  bots.reserve(static_cast<std::size_t>(std::max(botsCount, 0)));
  for (std::int32_t i = 0; i < botsCount; ++i) {
    const std::int32_t iconId = random.Next(0, avatars_ ? avatars_->Count() : 0);
    // The settings loader guarantees a name per bot; a short list repeats rather than reading past it.
    std::string name = n > 0 ? names[i % n] : "Bot " + std::to_string(i + 1);
    bots.push_back({i + settings_.InitialProfileId, iconId, std::move(name)});
  }
  return bots;
}

ProfileData ProfileService::GetPlayerData() const {
  return {ProfileData::PLAYER_ID, avatars_ ? avatars_->CurrentIconId() : 0,
          save_.LoadString(Core::RatingSaveKeys::PLAYER_NAME, "")};
}

void ProfileService::SavePlayerName(const std::string& playerName) {
  // Saved before the raise, because GetPlayerData reads the name back from the save.
  save_.Save(Core::RatingSaveKeys::PLAYER_NAME, playerName);
  ProfileDataChanged.Raise(GetPlayerData());
}

}  // namespace BW::Rating
