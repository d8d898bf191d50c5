/*
 * Holds the text of an entry field and passes each edit through one filter, then to the child
 * widgets and the listeners. Typed text and Backspace count only while the field is focused,
 * whereas the setters work at any time. An edit follows a fixed order: the new text is stored, the
 * children are refreshed, and only then is onValueChanged invoked, so a listener sees the field
 * already up to date. Focus is mirrored in the event system's selected object, and disabling the
 * field ends the edit.
 */
#include "engine/ui/InputField.h"

#include "engine/ComponentRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIJson.h"

namespace engine {

ZR_REGISTER_COMPONENT(InputField)

namespace {

// Length of the UTF-8 sequence that starts with `lead` (1 for stray continuation bytes).
size_t SeqLen(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Counts lead bytes, not what a reader may see as one letter: a base letter followed by a
// combining accent counts as two.
size_t CountChars(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); i += SeqLen(static_cast<unsigned char>(s[i]))) ++n;
  return n;
}

}  // namespace

void InputField::Deserialize(const nlohmann::json& f) {
  Selectable::Deserialize(f);
  uijson::ReadString(f, "text", text_);
  uijson::ReadInt(f, "characterLimit", characterLimit);
  if (characterLimit < 0) characterLimit = 0;
  uijson::ReadEnum(f, "contentType",
                   {{"Standard", ContentType::Standard},
                    {"IntegerNumber", ContentType::IntegerNumber},
                    {"DecimalNumber", ContentType::DecimalNumber}},
                   contentType, "InputField");
  uijson::ReadString(f, "textComponent", textPath_);
  uijson::ReadString(f, "placeholder", placeholderPath_);
  // Filtering waits until the limit and content type are read, since Filter() depends on both. The
  // children are first updated in Awake().
  text_ = Filter(text_, {});
}

void InputField::Awake() { Refresh(); }

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

// Appends to `current` what may be added of `in`; `current` itself is not checked again. With a
// limit of 5, "abc" plus "defg" gives "abcde".
std::string InputField::Filter(std::string_view in, const std::string& current) const {
  std::string out = current;
  size_t count = CountChars(out);
  for (size_t i = 0; i < in.size();) {
    // A sequence cut off at the end of the input is taken as far as it goes, without reading past
    // the end.
    size_t len = std::min(SeqLen(static_cast<unsigned char>(in[i])), in.size() - i);
    std::string_view ch = in.substr(i, len);
    i += len;
    if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
    if (len == 1) {
      char c = ch[0];
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) continue;  // control characters, line breaks
      bool digit = c >= '0' && c <= '9';
      // The sign is tested against the text built so far, so it is accepted only in first place:
      // "1-2" becomes "12".
      if (contentType == ContentType::IntegerNumber && !digit && !(c == '-' && out.empty())) continue;
      if (contentType == ContentType::DecimalNumber && !digit && !(c == '-' && out.empty()) &&
          !(c == '.' && out.find('.') == std::string::npos))
        continue;
    } else if (contentType != ContentType::Standard) {
      continue;
    }
    out += ch;
    ++count;
  }
  return out;
}

void InputField::SetText(std::string_view s) {
  std::string next = Filter(s, {});
  if (next == text_) return;
  text_ = std::move(next);
  Refresh();
  onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string_view s) {
  text_ = Filter(s, {});
  Refresh();
}

void InputField::ActivateInputField() {
  if (focused_ || !IsInteractable()) return;
  focused_ = true;
  EventSystem::Get().SetSelectedGameObject(gameObject());
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the selection changes, so a nested call to this method returns at once and
  // onEndEdit runs once.
  focused_ = false;
  if (auto* es = EventSystem::current(); es && es->selectedObject() == gameObject()) es->SetSelectedGameObject(nullptr);
  onEndEdit.Invoke(text_);
}

void InputField::AppendText(std::string_view utf8) {
  if (!focused_) return;
  std::string next = Filter(utf8, text_);
  if (next == text_) return;
  text_ = std::move(next);
  Refresh();
  onValueChanged.Invoke(text_);
}

void InputField::Backspace() {
  if (!focused_ || text_.empty()) return;
  // Steps back over continuation bytes (10xxxxxx) to the lead byte, so a multi-byte character goes
  // as a whole.
  size_t i = text_.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
  text_.erase(i);
  Refresh();
  onValueChanged.Invoke(text_);
}

Text* InputField::textComponent() const {
  if (!resolved_ && gameObject()) {
    // Set even when a child is not found, so the paths are looked up once; without a game object
    // the lookup stays open for a later call.
    resolved_ = true;
    GameObject* t = textPath_.empty() ? nullptr : gameObject()->Find(textPath_);
    GameObject* p = placeholderPath_.empty() ? nullptr : gameObject()->Find(placeholderPath_);
    textComp_.Reset(t ? t->GetComponent<Text>() : nullptr);
    placeholder_.Reset(p ? p->GetComponent<Text>() : nullptr);
  }
  return textComp_.Get();
}

Text* InputField::placeholder() const {
  // Called for its side effect: it resolves both children.
  textComponent();
  return placeholder_.Get();
}

void InputField::OnClick(PointerEventData& /*data*/) { ActivateInputField(); }

void InputField::Refresh() const {
  if (Text* t = textComponent()) t->text = text_;
  if (Text* p = placeholder(); p && p->gameObject()->activeSelf() != text_.empty())
    p->gameObject()->SetActive(text_.empty());
}

}  // namespace engine
