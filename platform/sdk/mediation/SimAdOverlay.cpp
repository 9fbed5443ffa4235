/*
 * Draws the simulated network's current ads as scene nodes by polling rather than by events. Each
 * frame Update asks the network what is showing, tears down a card or strip whose ad has gone or
 * changed, builds a new one if needed, then moves the countdown, progress bar and strip height.
 * The remembered show id and banner network name tell whether the built nodes still match. The
 * card's close button only tells the network; the card itself goes once Update sees that the show
 * is no longer reported.
 */
#include "sdk/mediation/SimAdOverlay.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace sdk::mediation {

namespace {

// Each network advertises one made-up game in its own colours, so ads from different networks look
// different at a glance.
struct Creative {
  glm::vec4 top, bottom;
  const char* product;
  const char* tagline;
};

// Hashes the name with FNV-1a and takes it modulo the table size, so a network keeps the same
// creative in every run, on the card and in the banner alike. With four entries, two networks can
// land on the same one. The table is static, so the returned reference stays valid.
const Creative& CreativeOf(const std::string& network) {
  static const std::array<Creative, 4> kCreatives{{
      {{0.36f, 0.18f, 0.62f, 1}, {0.12f, 0.35f, 0.78f, 1}, "Star Harbour", "Build the brightest port in the galaxy"},
      {{0.95f, 0.45f, 0.2f, 1}, {0.85f, 0.2f, 0.45f, 1}, "Fruit Frenzy", "Match three, squeeze the juice!"},
      {{0.1f, 0.6f, 0.55f, 1}, {0.1f, 0.36f, 0.5f, 1}, "Tiny Farms", "Grow a farm in five minutes a day"},
      {{0.93f, 0.32f, 0.36f, 1}, {0.5f, 0.13f, 0.42f, 1}, "Word Tower", "Stack letters, climb the tower"},
  }};
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : network) hash = (hash ^ c) * 16777619u;
  return kCreatives[hash % kCreatives.size()];
}

// Adds a RectTransform only when the node has none, so it works both on nodes from the UI helpers
// and on bare ones from CreateNode.
engine::RectTransform& Rect(engine::Node& node) {
  auto* rect = node.GetComponent<engine::RectTransform>();
  return rect ? *rect : node.AddComponent<engine::RectTransform>();
}

engine::Image& Shape(engine::Node& node, glm::vec4 color, engine::Image::Shape shape = engine::Image::Shape::Rectangle,
                     float radius = 0) {
  auto& image = node.AddComponent<engine::Image>();
  image.color = color;
  image.shape = shape;
  image.cornerRadius = radius;
  return image;
}

engine::Text& Caption(engine::Node& node, const std::string& text, float size, glm::vec4 color,
                      engine::TextAlignment alignment = engine::TextAlignment::Center) {
  auto& label = node.AddComponent<engine::Text>();
  label.fontSize = size;
  label.color = color;
  label.alignment = alignment;
  label.overflow = engine::TextOverflow::Shrink;
  label.SetPlainText(text);
  return label;
}

engine::Gradient Vertical(glm::vec4 top, glm::vec4 bottom) {
  engine::Gradient gradient;
  gradient.direction = engine::Gradient::Direction::Vertical;
  // Key 0 is the bottom edge and key 1 the top, hence the swapped order.
  gradient.keys = {{0, bottom}, {1, top}};
  return gradient;
}

constexpr glm::vec4 kInk{0.13f, 0.14f, 0.18f, 1};
constexpr glm::vec4 kGrey{0.45f, 0.47f, 0.52f, 1};
constexpr glm::vec4 kWhite{1, 1, 1, 1};
constexpr glm::vec4 kBadge{1, 0.8f, 0.2f, 1};
constexpr glm::vec4 kAction{0.18f, 0.72f, 0.36f, 1};

}  // namespace

SimAdOverlay::SimAdOverlay(std::shared_ptr<SimMediationSdk> network, std::function<float()> bannerHeight)
    : network_(std::move(network)), bannerHeight_(std::move(bannerHeight)) {}

std::string SimAdOverlay::CountdownText() const {
  const engine::Text* countdown = countdown_.Get();
  return countdown ? countdown->GetText() : std::string();
}

void SimAdOverlay::Update(const engine::FrameTime&) {
  if (!network_) return;
  const auto showing = network_->Showing();
  // Each show has its own id, so a card left from the previous show is dropped even when one ad
  // follows another between two frames. DestroyNode empties the reference, which lets the next
  // line build the new card in this same frame.
  if (card_.Get() && (!showing || showing->id != cardId_)) DestroyNode(card_);
  if (showing && !card_.Get()) BuildCard(*showing);
  if (showing) FollowCard(*showing);

  const auto banner = network_->VisibleBanner();
  // The strip is matched by network name alone: a refresh won by the same network keeps it,
  // another network's fill rebuilds it.
  if (banner_.Get() && (!banner || banner->network != bannerNetwork_)) DestroyNode(banner_);
  if (banner && !banner_.Get()) BuildBanner(*banner);
  if (engine::Node* strip = banner_.Get()) {
    // Asked every frame, so a height changed by the app takes effect at once. The simulated
    // network ignores the width passed here. The minimum of one unit keeps the strip from
    // collapsing on a zero or negative height.
    const float height = bannerHeight_ ? bannerHeight_() : network_->GetAdaptiveBannerHeight(-1);
    Rect(*strip).SetSizeDelta({0, std::max(height, 1.0f)});
  }
}

// Leaves the scene alone when the node has already gone, but still empties the reference, since
// Update takes an empty one as the signal to build.
void SimAdOverlay::DestroyNode(engine::Ref<engine::Node>& node) {
  if (engine::Node* alive = node.Get()) alive->GetScene().Destroy(*alive);
  node = {};
}

void SimAdOverlay::BuildCard(const SimMediationSdk::ShowingAd& ad) {
  cardId_ = ad.id;
  // The countdown is never negative, so -1 makes the first FollowCard write its text.
  shownSeconds_ = -1;
  const Creative& creative = CreativeOf(ad.network);
  const bool rewarded = ad.family == Family::Rewarded;

  // The ad covers the whole screen and takes every tap meant for the game under it.
  engine::Node& root = engine::CreateStretchedChild(GetNode(), "SimAdCard");
  Shape(root, kWhite).gradient = Vertical(creative.top, creative.bottom);
  card_ = root.GetRef();

  engine::Node& badge = engine::CreateRectChild(root, "AdBadge", {0, 0}, {300, 76});
  Rect(badge).SetAnchors({0, 1}, {0, 1});
  Rect(badge).SetAnchoredPosition({200, -110});
  Shape(badge, {0, 0, 0, 0.35f}, engine::Image::Shape::RoundedRectangle, 38);
  countdown_ = &Caption(badge, "", 38, kWhite);

  engine::Node& close = engine::CreateRectChild(root, "Close", {0, 0}, {120, 120});
  Rect(close).SetAnchors({1, 1}, {1, 1});
  Rect(close).SetAnchoredPosition({-110, -110});
  Shape(close, {1, 1, 1, 0.92f}, engine::Image::Shape::Circle);
  Caption(close, "\u2715", 60, kInk);
  // The button goes with the card, and its handler with it.
  (void)close.AddComponent<engine::Button>().Clicked.Connect([network = network_] { network->CloseShowing(); });

  engine::Node& panel = engine::CreateRectChild(root, "Creative", {0, 60}, {860, 1000});
  Shape(panel, kWhite, engine::Image::Shape::RoundedRectangle, 48);
  engine::Node& icon = engine::CreateRectChild(panel, "Icon", {0, 260}, {280, 280});
  Shape(icon, kWhite, engine::Image::Shape::RoundedRectangle, 64).gradient = Vertical(creative.top, creative.bottom);
  // One byte of the name is taken, so a product has to start with an ASCII letter.
  Caption(icon, std::string(1, creative.product[0]), 170, kWhite);
  Caption(engine::CreateRectChild(panel, "Product", {0, 40}, {780, 100}), creative.product, 76, kInk);
  Caption(engine::CreateRectChild(panel, "Tagline", {0, -45}, {780, 70}), creative.tagline, 40, kGrey);
  Caption(engine::CreateRectChild(panel, "Stars", {0, -125}, {780, 60}), "\u2605\u2605\u2605\u2605\u2605  4.8", 44, {0.96f, 0.68f, 0.1f, 1});
  engine::Node& action = engine::CreateRectChild(panel, "Install", {0, -310}, {560, 136});
  Shape(action, kAction, engine::Image::Shape::RoundedRectangle, 68);
  Caption(action, "Install", 60, kWhite);
  Caption(engine::CreateRectChild(panel, "Network", {0, -445}, {780, 50}), "Ad by " + ad.network, 32, kGrey);

  engine::Node& track = engine::CreateRectChild(root, "Progress", {0, 0}, {860, 18});
  Rect(track).SetAnchors({0.5f, 0}, {0.5f, 0});
  Rect(track).SetAnchoredPosition({0, 190});
  Shape(track, {1, 1, 1, 0.3f}, engine::Image::Shape::RoundedRectangle, 9);
  auto& bar = Shape(engine::CreateStretchedChild(track, "Bar"), kWhite, engine::Image::Shape::RoundedRectangle, 9);
  bar.type = engine::Image::Type::Filled;
  bar.fillMethod = engine::Image::FillMethod::Horizontal;
  bar.fillAmount = 0;
  progress_ = &bar;
  engine::Node& hint = engine::CreateRectChild(root, "Hint", {0, 0}, {900, 70});
  Rect(hint).SetAnchors({0.5f, 0}, {0.5f, 0});
  Rect(hint).SetAnchoredPosition({0, 260});
  hint_ = &Caption(hint, rewarded ? "Watch to the end to get your reward" : "The game goes on when the ad ends", 40,
                   {1, 1, 1, 0.9f});
}

void SimAdOverlay::FollowCard(const SimMediationSdk::ShowingAd& ad) {
  // The time left comes from the network's own timeline, the one that stamped startedAt. It stops
  // at zero, because an ad that stays open past its length is still followed.
  const double left = std::max(0.0, ad.startedAt + ad.seconds - network_->Timeline().Now());
  // The bar moves every frame: 2 s left of a 5 s ad gives 1 - 2/5 = 0.6. An ad with no length
  // shows a full bar instead of dividing by zero.
  if (engine::Image* bar = progress_.Get())
    bar->fillAmount = ad.seconds > 0 ? static_cast<float>(1 - left / ad.seconds) : 1.0f;
  // Rounded up, so 2.9 s left reads 3 and zero appears only when the time has run out. The texts
  // are rewritten only when this whole number changes.
  const int seconds = static_cast<int>(std::ceil(left));
  if (seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  const bool rewarded = ad.family == Family::Rewarded;
  if (engine::Text* countdown = countdown_.Get()) {
    if (seconds > 0) {
      countdown->SetPlainText(rewarded ? "Reward in " + std::to_string(seconds) + " s" : "Ad \u00b7 " + std::to_string(seconds) + " s");
    } else {
      countdown->SetPlainText(rewarded ? "Reward earned" : "Ad");
    }
  }
  if (engine::Text* hint = hint_.Get(); hint && seconds == 0 && rewarded) hint->SetPlainText("Your reward is on its way");
}

void SimAdOverlay::BuildBanner(const SimMediationSdk::VisibleBannerAd& banner) {
  bannerNetwork_ = banner.network;
  const Creative& creative = CreativeOf(banner.network);
  engine::Node& strip = GetScene().CreateNode("SimAdBanner", &GetNode());
  auto& rect = Rect(strip);
  rect.SetAnchors({0, 0}, {1, 0});
  rect.SetPivot({0.5f, 0});
  rect.SetAnchoredPosition({0, 0});
  // The anchors span the parent's bottom edge, so a width delta of 0 means the full width. Update
  // sets the real height right after this method returns.
  rect.SetSizeDelta({0, 1});
  Shape(strip, {0.97f, 0.97f, 0.98f, 1});
  banner_ = strip.GetRef();

  // Laid out in fractions of the strip, so it reads at any banner height.
  const auto part = [&](const char* name, glm::vec2 min, glm::vec2 max) -> engine::Node& {
    engine::Node& node = GetScene().CreateNode(name, &strip);
    auto& r = Rect(node);
    r.SetAnchors(min, max);
    // With no size delta the part fills exactly its anchor box: the Edge, from 0.97 to 1, is about
    // 4 units high in a strip of 131.
    r.SetSizeDelta({0, 0});
    return node;
  };
  Shape(part("Edge", {0, 0.97f}, {1, 1}), {0.82f, 0.83f, 0.86f, 1});
  engine::Node& icon = part("Icon", {0.03f, 0.14f}, {0.1f, 0.86f});
  Shape(icon, kWhite, engine::Image::Shape::RoundedRectangle, 12).gradient = Vertical(creative.top, creative.bottom);
  Caption(icon, std::string(1, creative.product[0]), 40, kWhite);
  Caption(part("Product", {0.13f, 0.48f}, {0.66f, 0.92f}), creative.product, 40, kInk, engine::TextAlignment::Left);
  Caption(part("Tagline", {0.13f, 0.1f}, {0.66f, 0.5f}), creative.tagline, 30, kGrey, engine::TextAlignment::Left);
  engine::Node& badge = part("AdBadge", {0.68f, 0.3f}, {0.74f, 0.7f});
  Shape(badge, kBadge, engine::Image::Shape::RoundedRectangle, 8);
  Caption(badge, "Ad", 26, kInk);
  engine::Node& action = part("Open", {0.77f, 0.18f}, {0.97f, 0.82f});
  Shape(action, kAction, engine::Image::Shape::RoundedRectangle, 24);
  Caption(action, "Open", 38, kWhite);
}

}  // namespace sdk::mediation
