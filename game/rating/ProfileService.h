#pragma once
// Names and avatars of the league's rows. The player's name is stored under "PLAYER_NAME" (a
// default "Player" plus three digits is stored on the first run) and the player's avatar is the
// selected ball skin; the bots' names and avatars are drawn from the week's seed, so they hold for
// the week and change with it. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Signal.h"
#include "engine/random/IRandom.h"
#include "rating/RatingRecords.h"

namespace BW::Core {
class ISaveService;
}

namespace BW::Rating {

struct BotProfilesSettings {
  std::int32_t InitialProfileId = 1;
  std::vector<std::string> Names;
  // Reads {"InitialProfileId":1,"Names":[...]}; empty and duplicate names are reported and dropped.
  static BotProfilesSettings FromJson(const nlohmann::json& json, const std::string& source);
};

enum class NameValidationError : std::int32_t { None = 0, MinLength = 1, MaxLength = 2, InvalidCharacters = 3 };

class PlayerNameValidator {
 public:
  static constexpr std::int32_t NICKNAME_MIN_LENGTH = 3;
  static constexpr std::int32_t NICKNAME_MAX_LENGTH = 10;

  // A whole name; lengths in UTF-16 units.
  bool Validate(const std::string& playerName, NameValidationError& error) const;
  // One keystroke: the code point inserted at `position` (in code points), or 0 when dropped.
  char32_t Validate(std::u32string& text, std::size_t& position, char32_t character);

  engine::Signal<NameValidationError> InputErrorOccured;
};

// Ball-skin avatars by index in the ball category.
class AvatarProvider {
 public:
  AvatarProvider(std::vector<std::string> avatars, std::function<std::int32_t()> currentBallIndex)
      : avatars_(std::move(avatars)), current_(std::move(currentBallIndex)) {}
  std::int32_t Count() const { return static_cast<std::int32_t>(avatars_.size()); }
  // Throws std::out_of_range outside the ball category.
  const std::string& Get(std::int32_t iconId) const { return avatars_.at(static_cast<std::size_t>(iconId)); }
  std::int32_t CurrentIconId() const { return current_ ? current_() : 0; }

 private:
  std::vector<std::string> avatars_;
  std::function<std::int32_t()> current_;
};

class IProfileService {
 public:
  virtual ~IProfileService() = default;
  virtual std::vector<ProfileData> GetBotsProfileData(std::int32_t botsCount, std::int32_t leagueBotsSeed) const = 0;
  virtual ProfileData GetPlayerData() const = 0;
  // Stores the name (the caller validates first) and raises ProfileDataChanged.
  virtual void SavePlayerName(const std::string& playerName) = 0;
  virtual PlayerNameValidator& NameValidator() = 0;
  engine::Signal<const ProfileData&> ProfileDataChanged;
};

class ProfileService final : public IProfileService {
 public:
  // `ballChanged` (may be null) is the skin selection's ball change; `random` draws the default name.
  ProfileService(BotProfilesSettings settings, std::shared_ptr<AvatarProvider> avatars, Core::ISaveService& save,
                 engine::Signal<>* ballChanged, engine::IRandom& random);

  std::vector<ProfileData> GetBotsProfileData(std::int32_t botsCount, std::int32_t leagueBotsSeed) const override;
  ProfileData GetPlayerData() const override;
  void SavePlayerName(const std::string& playerName) override;
  PlayerNameValidator& NameValidator() override { return validator_; }

 private:
  void GenerateDefaultPlayerName(engine::IRandom& random);

  BotProfilesSettings settings_;
  std::shared_ptr<AvatarProvider> avatars_;
  Core::ISaveService& save_;
  PlayerNameValidator validator_;
  engine::ScopedConnection ballChanged_;
};

}  // namespace BW::Rating
