/*
 * Remembers which ball, paint and field skin is current and keeps each choice in the save service.
 * SkinService builds one SkinCategory per kind, gives the ball and field categories a reaction
 * that applies sounds or a colour scheme, and relays each category's signal as its own. A
 * selection runs through its category: find the key, store it, react, announce. Restoring at start
 * runs the reaction too but announces nothing.
 */
#include "economy/skins/SkinService.h"

#include <stdexcept>

#include "core/SaveKeys.h"

namespace BW::Economy {

// Gives the first match, so a key repeated within one category leads to the earlier skin.
int ISkinCategory::IndexOf(std::string_view walletKey) const {
  for (std::size_t i = 0; i < Size(); ++i)
    if (At(i).WalletKey == walletKey) return static_cast<int>(i);
  return -1;
}

template <class T>
SkinCategory<T>::SkinCategory(std::vector<T> skins, std::string storageKey, std::shared_ptr<Core::ISaveService> save,
                              Reaction onSelected)
    : skins_(std::move(skins)), storageKey_(std::move(storageKey)), save_(std::move(save)),
      onSelected_(std::move(onSelected)) {
  if (skins_.empty()) throw std::logic_error("SkinCategory " + storageKey_ + " holds no skin");
  // The first skin's key is written on a fresh store, so that choice stays even if the settings
  // are later put in another order.
  if (!save_->HasKey(storageKey_)) save_->Save(storageKey_, skins_.front().WalletKey);
  // A stored skin that left the settings leaves the first one current, and the stored text as it is.
  const int stored = IndexOf(save_->LoadString(storageKey_, ""));
  // Turning -1 into 0 keeps current_ a valid index, which Current relies on, as it reads skins_
  // without a range check.
  current_ = stored < 0 ? 0 : static_cast<std::size_t>(stored);
  if (onSelected_) onSelected_(Current());
}

template <class T>
void SkinCategory<T>::Select(std::string_view walletKey) {
  // The key is looked up before anything changes, so a throw leaves the current skin and the store
  // as they were. Selecting the current skin again still runs every step.
  const int index = IndexOf(walletKey);
  if (index < 0) throw std::logic_error("SkinCategory " + storageKey_ + " has no skin " + std::string(walletKey));
  current_ = static_cast<std::size_t>(index);
  // Stored before the reaction and the signal, so both find the new key in the save service.
  save_->Save(storageKey_, Current().WalletKey);
  if (onSelected_) onSelected_(Current());
  CurrentChanged.Raise();
}

// The template's members are defined here and not in the header, so other files can link only
// against the kinds listed; a new kind of skin needs its own line.
template class SkinCategory<BallSkin>;
template class SkinCategory<PaintSkin>;
template class SkinCategory<FieldSkin>;

SkinService::SkinService(std::shared_ptr<const SkinsSettings> settings, std::shared_ptr<Screen::IThemeLoader> themeLoader,
                         std::shared_ptr<Core::ISaveService> save, std::shared_ptr<Screen::IFeedbackService> feedback,
                         HitSoundResolver hitSounds) {
  // Without a resolver each reference becomes a sound with only its volume set, so the number of
  // sounds still matches the skin's list.
  auto resolve = hitSounds ? hitSounds : [](const std::vector<HitSoundRef>& refs) {
    std::vector<Screen::Sound> sounds;
    for (const HitSoundRef& ref : refs) {
      Screen::Sound sound;
      sound.Volume = ref.Volume;
      sounds.push_back(std::move(sound));
    }
    return sounds;
  };
  // Each category runs its reaction while it is being built, so the ball's sounds are set before
  // the field's scheme is applied.
  ball_ = std::make_shared<SkinCategory<BallSkin>>(
      settings->Ball, std::string(Core::SaveKeys::SKIN_CATEGORY_BALL), save,
      [feedback, resolve](const BallSkin& skin) {
        if (feedback) feedback->SetBallHitSounds(resolve(skin.HitSounds));
      });
  paint_ = std::make_shared<SkinCategory<PaintSkin>>(settings->Paint, std::string(Core::SaveKeys::SKIN_CATEGORY_PAINT),
                                                     save, nullptr);
  field_ = std::make_shared<SkinCategory<FieldSkin>>(settings->Field, std::string(Core::SaveKeys::SKIN_CATEGORY_FIELD),
                                                     save, [themeLoader](const FieldSkin& skin) {
                                                       if (themeLoader) themeLoader->ApplyTheme(skin.ColorScheme);
                                                     });
  // Plain pointers to the categories held above, which are not replaced while this service lives.
  categories_ = {ball_.get(), paint_.get(), field_.get()};
  relays_.emplace_back(ball_->CurrentChanged.Connect([this] { BallChanged.Raise(); }));
  relays_.emplace_back(paint_->CurrentChanged.Connect([this] { PaintChanged.Raise(); }));
  relays_.emplace_back(field_->CurrentChanged.Connect([this] { FieldChanged.Raise(); }));
}

ISkinCategory& ISkinService::Category(SkinCategoryId id) const {
  for (ISkinCategory* category : Categories())
    if (category->Id() == id) return *category;
  throw std::logic_error("SkinService: no category " + std::to_string(static_cast<int>(id)));
}

std::vector<std::string> SkinService::All() const {
  std::vector<std::string> keys;
  for (ISkinCategory* category : categories_)
    for (std::size_t i = 0; i < category->Size(); ++i) keys.push_back(category->At(i).WalletKey);
  return keys;
}

// Returns nullptr where Category throws, because callers may ask about keys that belong to no
// skin, such as coins.
ISkinCategory* ISkinService::FindCategory(std::string_view walletKey) const {
  for (ISkinCategory* category : Categories())
    if (category->IndexOf(walletKey) >= 0) return category;
  return nullptr;
}

}  // namespace BW::Economy
