#include "engine/ui/InputField.h"

#include <algorithm>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// The scene's focus: a checked reference, so a freed field is never typed into.
struct InputFocus {
  Ref<InputField> field;
};

// Decodes UTF-8; a broken sequence becomes U+FFFD so bad input never ends the loop early.
std::vector<char32_t> Decode(std::string_view s) {
  std::vector<char32_t> out;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t extra = 0;
    char32_t cp = c;
    if (c >= 0x80) {
      if ((c >> 5) == 0x6) {
        extra = 1, cp = c & 0x1F;
      } else if ((c >> 4) == 0xE) {
        extra = 2, cp = c & 0x0F;
      } else if ((c >> 3) == 0x1E) {
        extra = 3, cp = c & 0x07;
      } else {
        out.push_back(0xFFFD);
        ++i;
        continue;
      }
    }
    bool ok = i + extra < s.size();
    for (std::size_t k = 1; ok && k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      ok = (cc & 0xC0) == 0x80;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

void Encode(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Join(const std::vector<char32_t>& chars) {
  std::string out;
  for (char32_t c : chars) Encode(c, out);
  return out;
}
}  // namespace

InputField::~InputField() = default;

int InputField::Length() const { return static_cast<int>(Decode(text_).size()); }

void InputField::SetText(std::string text) { Apply(std::move(text), true); }
void InputField::SetTextWithoutNotify(std::string text) { Apply(std::move(text), false); }

void InputField::Apply(std::string text, bool notify) {
  std::vector<char32_t> chars = Decode(text);
  if (characterLimit > 0 && static_cast<int>(chars.size()) > characterLimit) chars.resize(static_cast<std::size_t>(characterLimit));
  std::string clean = Join(chars);
  caret_ = static_cast<int>(chars.size());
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
  if (previous) previous->DeactivateInputField();
  focus = GetRef<InputField>();
}

void InputField::DeactivateInputField() {
  if (!IsFocused()) return;
  GetScene().Extension<InputFocus>().field = {};
  EndEdit(text_);
}

bool InputField::IsFocused() const { return GetScene().Extension<InputFocus>().field.Get() == this; }
InputField* InputField::FocusedIn(Scene& scene) { return scene.Extension<InputFocus>().field.Get(); }

void InputField::Type(std::string_view utf8) {
  if (!IsInteractable()) return;
  std::vector<char32_t> chars = Decode(text_);
  caret_ = std::clamp(caret_, 0, static_cast<int>(chars.size()));
  bool changed = false;
  for (char32_t typed : Decode(utf8)) {
    if (typed < 0x20 || typed == 0x7F) continue;  // control characters never enter a one-line field
    if (characterLimit > 0 && static_cast<int>(chars.size()) >= characterLimit) break;
    char32_t accepted = typed;
    if (validator_) {
      // The validator sees the text as it stands with the characters accepted so far.
      accepted = validator_(Join(chars), caret_, typed);
      if (accepted == 0) continue;
    }
    chars.insert(chars.begin() + caret_, accepted);
    ++caret_;
    changed = true;
  }
  if (!changed) return;
  text_ = Join(chars);
  ShowText();
  ValueChanged(text_);
}

void InputField::Backspace() {
  if (!IsInteractable() || caret_ <= 0) return;
  std::vector<char32_t> chars = Decode(text_);
  caret_ = std::min(caret_, static_cast<int>(chars.size()));
  if (caret_ <= 0) return;
  chars.erase(chars.begin() + (caret_ - 1));
  --caret_;
  text_ = Join(chars);
  ShowText();
  ValueChanged(text_);
}

void InputField::OnPointerClick(PointerEventData&) {
  ActivateInputField();
  MoveTextEnd();
}

void InputField::OnDisable() { DeactivateInputField(); }

void InputField::ShowText() {
  if (textComponent) textComponent->SetPlainText(text_);
}

}  // namespace engine
