#pragma once
// The pieces the game's popup templates are drawn from: stretched and placed boxes, rounded cards,
// labels bound to the UI table, and the dimmed backdrop. One palette keeps every popup alike.

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/PopupMate.h"

namespace BW::Ui::Drawing {

inline constexpr glm::vec4 kCard{1.0f, 0.98f, 0.95f, 1.0f};
inline constexpr glm::vec4 kInk{0.18f, 0.2f, 0.3f, 1.0f};
inline constexpr glm::vec4 kAccent{0.33f, 0.58f, 1.0f, 1.0f};
inline constexpr glm::vec4 kGo{0.28f, 0.74f, 0.42f, 1.0f};
inline constexpr glm::vec4 kStop{0.92f, 0.38f, 0.36f, 1.0f};
inline constexpr glm::vec4 kGold{1.0f, 0.78f, 0.2f, 1.0f};
inline constexpr glm::vec4 kMuted{0.8f, 0.8f, 0.84f, 1.0f};
inline constexpr glm::vec4 kWhite{1, 1, 1, 1};

// Fills its parent.
engine::RectTransform& Stretch(engine::Node& node);
// A child of `size` centred at `center` of its parent.
engine::Node& Box(engine::Node& parent, const char* name, glm::vec2 center, glm::vec2 size);
engine::Image& RoundedImage(engine::Node& node, glm::vec4 color, float radius);
engine::Image& CircleImage(engine::Node& node, glm::vec4 color);
// A text that shrinks to fit its box.
engine::Text& Label(engine::Node& node, float size, glm::vec4 color);
// Binds the text to `key` of the UI table.
void Localize(engine::Text& text, const std::string& key);
// A full-screen dimmed backdrop that takes every touch, faded by its PopupMate.
UiSpawn::PopupMate& Backdrop(engine::Node& root);
// A card with its drop shadow, centred on the root.
engine::Node& Card(engine::Node& root, glm::vec2 size, float radius = 60);
// A round red close cross at the card's top right.
engine::Node& CloseCross(engine::Node& card, glm::vec2 cardSize);
// A rounded button with a localized label.
engine::Node& TextButton(engine::Node& parent, const char* name, glm::vec2 center, glm::vec2 size, glm::vec4 color,
                         const std::string& key, float fontSize = 52);

}  // namespace BW::Ui::Drawing
