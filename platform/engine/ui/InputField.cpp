/*
 * Keeps a line of UTF-8 text and decodes it to code points for each edit, so the caret and the
 * limit count characters. Every edit stores the text, refreshes the label and only then raises
 * ValueChanged, so listeners find field and label in step. Focus is a single reference held by the
 * scene; moving it ends the previous field's edit first.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace engine {

namespace {
// The scene's focus: a checked reference, so a freed field is never typed into.
struct InputFocus {
  Ref<InputField> field;
};

}  // namespace

InputField::~InputField() = default;

int InputField::Length() const { return static_cast<int>(DecodeUtf8(text_).size()); }

void InputField::SetText(std::string text) { Apply(std::move(text), true); }
void InputField::SetTextWithoutNotify(std::string text) { Apply(std::move(text), false); }

void InputField::Apply(std::string text, bool notify) {
  std::u32string chars = DecodeUtf8(text);
  if (characterLimit > 0 && static_cast<int>(chars.size()) > characterLimit) chars.resize(static_cast<std::size_t>(characterLimit));
  std::string clean = EncodeUtf8(chars);
  caret_ = static_cast<int>(chars.size());
  // Compared after trimming: with a limit of 3, setting "abcd" over "abc" raises nothing.
  const bool changed = clean != text_;
  text_ = std::move(clean);
  ShowText();
  if (changed && notify) ValueChanged(text_);
}

void InputField::SetCaretPosition(int position) { caret_ = std::clamp(position, 0, Length()); }
void InputField::MoveTextEnd() { caret_ = Length(); }

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  Ref<InputField>& focus = GetScene().Extension<InputFocus>().field;
  InputField* previous = focus.Get();
  if (previous == this) return;
  // The old field clears the focus and raises EndEdit before this one takes over, so its listeners
  // run while no field is focused.
  if (previous) previous->DeactivateInputField();
  focus = GetRef<InputField>();
}

void InputField::DeactivateInputField() {
  if (!IsFocused()) return;
  // Cleared before EndEdit, so a listener that deactivates the field again stops at the check
  // above and the signal is not raised twice.
  GetScene().Extension<InputFocus>().field = {};
  EndEdit(text_);
}

bool InputField::IsFocused() const { return GetScene().Extension<InputFocus>().field.Get() == this; }
InputField* InputField::FocusedIn(Scene& scene) { return scene.Extension<InputFocus>().field.Get(); }

void InputField::Type(std::string_view utf8) {
  if (!IsInteractable()) return;
  std::u32string chars = DecodeUtf8(text_);
  // The insert below needs a position within the decoded text.
  caret_ = std::clamp(caret_, 0, static_cast<int>(chars.size()));
  bool changed = false;
  for (char32_t typed : DecodeUtf8(utf8)) {
    if (typed < 0x20 || typed == 0x7F) continue;  // control characters never enter a one-line field
    if (characterLimit > 0 && static_cast<int>(chars.size()) >= characterLimit) break;
    char32_t accepted = typed;
    if (validator_) {
      // The validator sees the text as it stands with the characters accepted so far.
      accepted = validator_(EncodeUtf8(chars), caret_, typed);
      // The caret stays put on a rejection, so the next character is offered at the same position.
      if (accepted == 0) continue;
    }
    chars.insert(chars.begin() + caret_, accepted);
    ++caret_;
    changed = true;
  }
  if (!changed) return;
  text_ = EncodeUtf8(chars);
  ShowText();
  // Raised once per call, however many characters were accepted.
  ValueChanged(text_);
}

void InputField::Backspace() {
  if (!IsInteractable() || caret_ <= 0) return;
  std::u32string chars = DecodeUtf8(text_);
  caret_ = std::min(caret_, static_cast<int>(chars.size()));
  if (caret_ <= 0) return;
  chars.erase(chars.begin() + (caret_ - 1));
  --caret_;
  text_ = EncodeUtf8(chars);
  ShowText();
  ValueChanged(text_);
}

void InputField::OnPointerClick(PointerEventData&) {
  ActivateInputField();
  MoveTextEnd();
}

// A disabled field gives up the focus, which raises EndEdit as a tap elsewhere would.
void InputField::OnDisable() { DeactivateInputField(); }

void InputField::ShowText() {
  // Set as plain text, so markup typed by the user is shown and not interpreted.
  if (textComponent) textComponent->SetPlainText(text_);
}

}  // namespace engine
