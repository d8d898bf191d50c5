#pragma once
// A one-line text entry field.
//
// A click focuses it; while focused, text typed on the platform (EventSystem::TextInput) is
// appended, Backspace deletes the last character, Enter or a press elsewhere ends the edit.
// onValueChanged(text) follows every change; onEndEdit(text) runs when focus is lost.
// The shown text goes to the child Text "Text"; the child "Placeholder" shows while empty.
//
// Template fields: those of Selectable, "text", "characterLimit" (0 = none; counted in characters,
// not bytes), "contentType" ("Standard", "IntegerNumber", "DecimalNumber"), "textComponent"
// (child path, default "Text"), "placeholder" (child path, default "Placeholder").
#include <string>
#include <string_view>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class InputField : public Selectable {
  ZR_COMPONENT(InputField)
 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber };

  UIEvent<const std::string&> onValueChanged;
  UIEvent<const std::string&> onEndEdit;
  int characterLimit = 0;
  ContentType contentType = ContentType::Standard;

  void Deserialize(const nlohmann::json& fields) override;
  void Awake() override;
  void OnDisable() override;

  const std::string& text() const { return text_; }
  // Cut to the limit; calls onValueChanged when the text changes.
  void SetText(std::string_view s);
  void SetTextWithoutNotify(std::string_view s);

  bool isFocused() const { return focused_; }
  void ActivateInputField();    // focus (only while interactable)
  void DeactivateInputField();  // end the edit: onEndEdit when it was focused

  // Fed by the event system while focused.
  void AppendText(std::string_view utf8);
  void Backspace();

  Text* textComponent() const;
  Text* placeholder() const;

 protected:
  void OnClick(PointerEventData& data) override;

 private:
  std::string Filter(std::string_view in, const std::string& current) const;
  void Refresh() const;
  std::string text_;
  bool focused_ = false;
  std::string textPath_ = "Text";
  std::string placeholderPath_ = "Placeholder";
  mutable bool resolved_ = false;
  mutable Weak<Text> textComp_;
  mutable Weak<Text> placeholder_;
};

}  // namespace engine
