#pragma once
// InputField: a one-line text entry. A click focuses it (one field at a time); while focused it
// takes the frame's typed text and editing keys (Backspace, Return or Enter submits, Escape
// ends the edit), filtered by its content type. The shown text is `textComponent`; the
// `placeholder` shows while the text is empty.
#include <string>

#include "platform/core/event.h"
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/ui/event_handlers.h"

namespace platform {

class Text;

class InputField : public Behaviour, public IPointerClickHandler {
 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber };

  ContentType contentType = ContentType::Standard;
  Text* textComponent = nullptr;
  Text* placeholder = nullptr;
  bool interactable = true;

  Event<const std::string&> onValueChanged;  // every change of the text (typing, SetText)
  Event<const std::string&> onEndEdit;       // focus lost or Escape
  Event<const std::string&> onSubmit;        // Return or Enter while focused

  const std::string& text() const { return text_; }
  // Replaces the text (filtered by the content type) and raises onValueChanged when it changed.
  void SetText(const std::string& value);
  void SetTextWithoutNotify(const std::string& value);

  bool isFocused() const;
  void ActivateInputField();
  void DeactivateInputField();
  // The focused field, if any.
  static InputField* Focused();

  void OnPointerClick(PointerEventData& data) override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  std::string text_;
};

}  // namespace platform
