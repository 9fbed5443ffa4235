/*
 * Drives an input field both directly and through the EventSystem, checking text, caret, label and
 * signals together. The fixture puts a field with a label on a panel and records each
 * ValueChanged, so a test can count reports as well as read the result. The later tests cover
 * lifetimes: a label freed before its field, and a scene freed while one of its fields has the
 * focus.
 */
#include "engine/ui/InputField.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestSupport.h"

namespace engine {
namespace {

struct InputFieldFixture : ::testing::Test {
  testing::UiTestScene ui;
  InputField* field = nullptr;
  Text* label = nullptr;
  std::vector<std::string> changes;
  // Declared last, so it is destroyed before the list its listener writes to.
  ScopedConnection connection;

  InputFieldFixture() {
    Node& node = ui.ImagePanel(*ui.canvasNode, "Name", {0, 0}, {400, 80}).GetNode();
    field = &node.AddComponent<InputField>();
    label = &ui.scene.CreateNode("Label", &node).AddComponent<Text>();
    field->textComponent = label;
    connection = field->ValueChanged.Connect([this](const std::string& s) { changes.push_back(s); });
  }
};

TEST_F(InputFieldFixture, ValidatorSeesEachCharacterAndMayRejectOrReplaceIt) {
  // Letters only, upper-cased; at most 6 characters.
  field->characterLimit = 6;
  std::vector<int> carets;
  field->SetValidator([&](const std::string&, int caret, char32_t c) -> char32_t {
    carets.push_back(caret);
    // The range check comes first because std::isalpha is only defined for values that fit an
    // unsigned char (and EOF).
    if (c < 0x80 && std::isalpha(static_cast<int>(c))) return static_cast<char32_t>(std::toupper(static_cast<int>(c)));
    return c >= 0x400 && c <= 0x4FF ? c : 0;  // Cyrillic passes as it is
  });
  field->ActivateInputField();
  struct Step {
    const char* typed;
    const char* text;
  };
  for (const Step& s : {Step{"ab1c", "ABC"}, Step{"!", "ABC"}, Step{"\xD0\xAF", "ABC\xD0\xAF"}, Step{"xyz", "ABC\xD0\xAFXY"}}) {
    field->Type(s.typed);
    EXPECT_EQ(field->GetText(), s.text) << s.typed;
  }
  // a and b are offered at 0 and 1, 1 is rejected at 2, so c is offered at 2 again; ! is rejected
  // at 3, the Cyrillic letter enters at 3, then x at 4 and y at 5. That makes six characters, so z
  // is never offered.
  EXPECT_EQ(carets, (std::vector<int>{0, 1, 2, 2, 3, 3, 4, 5})) << "the limit stops z before the validator";
  // Six characters but seven bytes, as the Cyrillic letter takes two: the caret counts the former.
  EXPECT_EQ(field->CaretPosition(), 6);
  EXPECT_EQ(label->GetText(), field->GetText());
  EXPECT_EQ(changes.size(), 3u) << "only typing that changed the text is reported";

  // Backspace removes a whole character, not a byte.
  field->SetCaretPosition(4);
  // Position 4 is just after the Cyrillic letter, so both of its bytes must go and the caret steps
  // back by one.
  field->Backspace();
  EXPECT_EQ(field->GetText(), "ABCXY");
  EXPECT_EQ(field->CaretPosition(), 3);
}

TEST_F(InputFieldFixture, TypedTextGoesToTheFieldFocusedByATapUntilATapElsewhere) {
  EventSystem events;
  field->SetTextWithoutNotify("Bob");
  EXPECT_TRUE(changes.empty());
  events.TypeText("x");
  EXPECT_EQ(field->GetText(), "Bob") << "not focused yet";

  // A press and a release at the screen centre, where the panel lies, make the tap; the click puts
  // the caret after "Bob".
  events.Process({{540, 960}, true, true, false});
  events.Process({{540, 960}, false, false, true});
  EXPECT_TRUE(field->IsFocused());
  EXPECT_EQ(field->CaretPosition(), 3);
  events.TypeText("by\n");  // a control character never enters
  // The newline was dropped, leaving "Bobby", so this removes the y and not a line break.
  events.Backspace();
  EXPECT_EQ(field->GetText(), "Bobb");

  std::string ended;
  ScopedConnection c = field->EndEdit.Connect([&](const std::string& s) { ended = s; });
  // A tap far from the 400 by 80 panel takes the focus away, and EndEdit delivers the final text.
  events.Process({{5, 5}, true, true, false});
  events.Process({{5, 5}, false, false, true});
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ended, "Bobb");
  events.TypeText("z");
  EXPECT_EQ(field->GetText(), "Bobb");
}

TEST_F(InputFieldFixture, SetTextTrimsToTheLimitAndBrokenUtf8IsReplaced) {
  field->characterLimit = 3;
  field->SetText("abcdef");
  EXPECT_EQ(field->GetText(), "abc");
  field->characterLimit = 0;
  field->SetText("a\xC3");  // cut in the middle of a character
  // The lone lead byte becomes U+FFFD, which is EF BF BD in UTF-8, so the stored text stays valid.
  EXPECT_EQ(field->GetText(), "a\xEF\xBF\xBD");
}

}  // namespace
TEST_F(InputFieldFixture, TypingGoesOnWhenItsLabelIsFreedFirst) {
  ui.scene.Destroy(label->GetNode());
  // The reference is checked after a step, once the destroyed node has been freed; typing then has
  // no label to update.
  ui.Step();
  EXPECT_FALSE(field->textComponent);
  field->ActivateInputField();
  field->Type("Ann");
  EXPECT_EQ(field->GetText(), "Ann");
}

TEST_F(InputFieldFixture, EachSceneKeepsItsOwnFocusAndAFreedSceneLeavesNone) {
  auto other = std::make_unique<Scene>("Popup");
  Node& node = other->CreateNode("Other");
  auto& second = node.AddComponent<InputField>();
  field->ActivateInputField();
  second.ActivateInputField();
  EXPECT_TRUE(field->IsFocused()) << "focusing a field of another scene leaves this one's alone";
  EXPECT_EQ(InputField::FocusedIn(*other), &second);
  // Frees the scene while its field still holds that scene's focus; this scene's focus must not
  // notice.
  other.reset();
  EXPECT_EQ(InputField::FocusedIn(ui.scene), field);
  field->DeactivateInputField();
  EXPECT_EQ(InputField::FocusedIn(ui.scene), nullptr);
}

TEST_F(InputFieldFixture, TypedMarkupIsShownAsTyped) {
  field->ActivateInputField();
  field->Type("<link=\"x\">me</link>");
  EXPECT_EQ(label->GetText(), "<link=\"x\">me</link>");
  // The label holds the tag as characters, so it must not have made a link of it.
  EXPECT_TRUE(label->Links().empty());
}

}  // namespace engine
