/*
 * Builds a star-rating card under a parent UI node and hands the player's choice to one callback.
 * Show makes a CardState that the button handlers share. A star tap just updates the count and the
 * glyphs, while "Not now" and "Submit" both go through Finish, which destroys the card and then
 * calls back.
 */
#include "sdk/review/ReviewCard.h"

#include <memory>
#include <string>

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace sdk::review {

namespace {

engine::Text& Caption(engine::Node& node, const std::string& text, float size, glm::vec4 color) {
  auto& label = node.AddComponent<engine::Text>();
  label.fontSize = size;
  label.color = color;
  label.overflow = engine::TextOverflow::Shrink;
  label.SetPlainText(text);
  return label;
}

struct CardState {
  int stars = 0;
  std::function<void(int)> done;
  engine::Ref<engine::Node> root;
  std::vector<engine::Ref<engine::Text>> starTexts;

  void Finish(int answer) {
    // An empty `done` means the card has been answered, so a second press returns here and the
    // callback runs at most once.
    if (!done) return;
    // The callback moves to a local because the handlers that own this state go with the card;
    // after Destroy nothing but the local is used.
    auto callback = std::move(done);
    done = nullptr;
    if (engine::Node* node = root.Get()) node->GetScene().Destroy(*node);
    callback(answer);
  }
};

}  // namespace

void ReviewCardPresenter::Show(std::function<void(int stars)> done) {
  engine::Node* parent = parent_.Get();
  // With no live parent the answer is 0 at once, from inside Show, so a launch waiting on it still
  // ends.
  if (!parent) {
    done(0);
    return;
  }
  auto state = std::make_shared<CardState>();
  state->done = std::move(done);

  engine::Node& root = parent->GetScene().CreateNode("StoreReviewCard", parent);
  auto& rootRect = root.AddComponent<engine::RectTransform>();
  rootRect.SetAnchors({0, 0}, {1, 1});
  rootRect.SetSizeDelta({0, 0});
  root.AddComponent<engine::Image>().color = {0, 0, 0, 0.55f};
  state->root = root.GetRef();

  const glm::vec4 ink{0.13f, 0.13f, 0.16f, 1}, store{0.1f, 0.45f, 0.85f, 1};
  engine::Node& card = engine::CreateRectChild(root, "Card", {0, 0}, {760, 520});
  auto& cardImage = card.AddComponent<engine::Image>();
  cardImage.shape = engine::Image::Shape::RoundedRectangle;
  cardImage.cornerRadius = 28;
  cardImage.color = {1, 1, 1, 1};
  Caption(engine::CreateRectChild(card, "Title", {0, 180}, {680, 80}), "Rate this game", 52, ink);
  Caption(engine::CreateRectChild(card, "Note", {0, 110}, {680, 60}), "Store review (desktop stand-in)", 32, {0.45f, 0.45f, 0.5f, 1});

  for (int i = 0; i < 5; ++i) {
    // Centres run from -240 to 240 in steps of 120 (i = 2 sits at 0), which leaves 10 between
    // stars 110 wide.
    engine::Node& star = engine::CreateRectChild(card, "Star", {-240.0f + 120.0f * static_cast<float>(i), -10}, {110, 110});
    star.AddComponent<engine::Image>().color = {1, 1, 1, 0};
    state->starTexts.push_back(&Caption(star, "\u2606", 96, {0.95f, 0.7f, 0.1f, 1}));
    // The buttons go with the card, and their handlers with them.
    (void)star.AddComponent<engine::Button>().Clicked.Connect([state, i] {
      state->stars = i + 1;
      // All five glyphs are rewritten, so a lower tap also empties stars: with i = 2, indexes 0 to
      // 2 are filled and 3 and 4 hollow.
      for (std::size_t s = 0; s < state->starTexts.size(); ++s)
        if (engine::Text* t = state->starTexts[s].Get()) t->SetPlainText(static_cast<int>(s) <= i ? "\u2605" : "\u2606");
    });
  }

  engine::Node& later = engine::CreateRectChild(card, "NotNow", {-170, -180}, {280, 100});
  later.AddComponent<engine::Image>().color = {1, 1, 1, 0};
  Caption(later, "Not now", 44, store);
  (void)later.AddComponent<engine::Button>().Clicked.Connect([state] { state->Finish(0); });

  engine::Node& submit = engine::CreateRectChild(card, "Submit", {170, -180}, {280, 100});
  auto& submitImage = submit.AddComponent<engine::Image>();
  submitImage.shape = engine::Image::Shape::RoundedRectangle;
  submitImage.cornerRadius = 50;
  submitImage.color = store;
  Caption(submit, "Submit", 44, {1, 1, 1, 1});
  (void)submit.AddComponent<engine::Button>().Clicked.Connect([state] { state->Finish(state->stars); });
}

}  // namespace sdk::review
