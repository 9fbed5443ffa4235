#pragma once
// A one-line text entry. A tap (or ActivateInputField) focuses it; typed text then arrives through
// the EventSystem, one character at a time through the validator, which may let it through,
// replace it, or reject it (return 0). Text is UTF-8; the caret counts characters (code points),
// not bytes.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Signal.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Scene;
class Text;

class InputField : public Selectable, public IPointerClickHandler {
 public:
  // (text so far, caret position, typed character) -> character to insert, or 0 to reject it.
  using Validator = std::function<char32_t(const std::string& text, int caret, char32_t typed)>;

  ~InputField() override;

  // Characters allowed in all; 0 for no limit.
  int characterLimit = 0;
  // Where the text is shown (kept up to date); may be empty, and goes empty if the text is freed.
  Ref<Text> textComponent;

  const std::string& GetText() const { return text_; }
  // Replaces the text (trimmed to the limit), caret to the end, and raises ValueChanged if it changed.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);
  void SetValidator(Validator validator) { validator_ = std::move(validator); }

  int CaretPosition() const { return caret_; }
  void SetCaretPosition(int position);
  void MoveTextEnd();
  int Length() const;

  // Focus (the on-screen keyboard would open here on a phone). Each scene has at most one
  // focused field.
  void ActivateInputField();
  void DeactivateInputField();
  bool IsFocused() const;
  // The focused field of `scene`, or nullptr.
  static InputField* FocusedIn(Scene& scene);

  // Inserts typed text at the caret, character by character through the validator.
  void Type(std::string_view utf8);
  // Deletes the character before the caret.
  void Backspace();

  Signal<const std::string&> ValueChanged;
  // Focus left the field, with its text.
  Signal<const std::string&> EndEdit;

  void OnPointerClick(PointerEventData&) override;

 protected:
  void OnDisable() override;

 private:
  void Apply(std::string text, bool notify);
  void ShowText();
  std::string text_;
  int caret_ = 0;
  Validator validator_;
};

}  // namespace engine
