#pragma once
// The three skin categories, each an ordered list of which one skin is current. The current skin of
// each is stored by its wallet key ("SKIN_CATEGORY_BALL" ...) and restored at start; selecting one
// stores it, applies its sounds or colour scheme, and only then tells the views. Ownership is the
// shop's business: Select never refuses. Skins are named by their wallet keys, unique across kinds.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ISaveService.h"
#include "economy/ISkinSelection.h"
#include "economy/Skins.h"
#include "engine/core/Signal.h"
#include "screen/feedback/IFeedbackService.h"
#include "screen/theme/IThemeLoader.h"

namespace BW::Economy {

class ISkinCategory {
 public:
  virtual ~ISkinCategory() = default;
  virtual SkinCategoryId Id() const = 0;
  virtual std::size_t Size() const = 0;
  virtual const SkinBase& At(std::size_t index) const = 0;
  virtual const SkinBase& CurrentSkin() const = 0;
  // Selects the skin of that wallet key; a key of no skin of this category is a programming error.
  virtual void Select(std::string_view walletKey) = 0;
  // The index of the skin with that wallet key, or -1.
  int IndexOf(std::string_view walletKey) const;

  engine::Signal<> CurrentChanged;
};

template <class T>
class SkinCategory final : public ISkinCategory {
 public:
  using Reaction = std::function<void(const T&)>;
  // The skins hold at least one entry (SkinsSettings makes sure of it).
  SkinCategory(std::vector<T> skins, std::string storageKey, std::shared_ptr<Core::ISaveService> save,
               Reaction onSelected);

  SkinCategoryId Id() const override { return T::CategoryId; }
  std::size_t Size() const override { return skins_.size(); }
  const SkinBase& At(std::size_t index) const override { return skins_.at(index); }
  const SkinBase& CurrentSkin() const override { return Current(); }
  const T& Current() const { return skins_[current_]; }
  const std::vector<T>& Skins() const { return skins_; }
  void Select(std::string_view walletKey) override;

 private:
  std::vector<T> skins_;
  std::string storageKey_;
  std::shared_ptr<Core::ISaveService> save_;
  Reaction onSelected_;
  std::size_t current_ = 0;
};

// The three categories of skin and every skin in them; the shop, its badges, the content bar and
// the safe work through it.
class ISkinService {
 public:
  virtual ~ISkinService() = default;
  virtual SkinCategory<BallSkin>& Ball() = 0;
  virtual SkinCategory<PaintSkin>& Paint() = 0;
  virtual SkinCategory<FieldSkin>& Field() = 0;
  // Ball, paint, field.
  virtual const std::vector<ISkinCategory*>& Categories() const = 0;
  // Every skin's wallet key, category by category in list order.
  virtual std::vector<std::string> All() const = 0;

  ISkinCategory& Category(SkinCategoryId id) const;
  bool IsSkinWallet(std::string_view walletKey) const { return FindCategory(walletKey) != nullptr; }
  // The category holding the skin of that wallet key, or nullptr.
  ISkinCategory* FindCategory(std::string_view walletKey) const;
};

class SkinService final : public ISkinService, public ISkinSelection {
 public:
  // Turns a skin's hit sounds into playable ones (the sound library's clips).
  using HitSoundResolver = std::function<std::vector<Screen::Sound>(const std::vector<HitSoundRef>&)>;

  SkinService(std::shared_ptr<const SkinsSettings> settings, std::shared_ptr<Screen::IThemeLoader> themeLoader,
              std::shared_ptr<Core::ISaveService> save, std::shared_ptr<Screen::IFeedbackService> feedback,
              HitSoundResolver hitSounds = {});

  SkinCategory<BallSkin>& Ball() override { return *ball_; }
  SkinCategory<PaintSkin>& Paint() override { return *paint_; }
  SkinCategory<FieldSkin>& Field() override { return *field_; }
  const std::vector<ISkinCategory*>& Categories() const override { return categories_; }
  std::vector<std::string> All() const override;

  const BallSkin& CurrentBall() const override { return ball_->Current(); }
  const PaintSkin& CurrentPaint() const override { return paint_->Current(); }
  const FieldSkin& CurrentField() const override { return field_->Current(); }

 private:
  std::shared_ptr<SkinCategory<BallSkin>> ball_;
  std::shared_ptr<SkinCategory<PaintSkin>> paint_;
  std::shared_ptr<SkinCategory<FieldSkin>> field_;
  std::vector<ISkinCategory*> categories_;
  std::vector<engine::ScopedConnection> relays_;
};

}  // namespace BW::Economy
