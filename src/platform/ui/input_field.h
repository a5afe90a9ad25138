#pragma once
// InputField: a one-line text entry. A click focuses it (one field at a time); while focused it
// takes the frame's typed text and editing keys (Backspace, Return or Enter submits, Escape
// ends the edit), filtered by its content type. The shown text is `textComponent`; the
// `placeholder` shows while the text is empty.
//
// Contracts:
// - Focus ends (onEndEdit with the text) on Escape, on a press anywhere but on the field (or its
//   children), when it stops being interactable, when it is disabled, or when another field
//   takes focus. Submitting (onSubmit) keeps the focus, so a command line can take the next line.
// - Not interactable (its flag, or a CanvasGroup above it with interactable off): clicks do not
//   focus it and ActivateInputField does nothing.
// - Within a frame the typed text is applied before the keys (Backspace, Return, Escape).
// - The text is one line: control characters are dropped for every content type.
//   IntegerNumber keeps digits and a leading '-'; DecimalNumber also one '.'.
// - textComponent shows the text literally (its rich text is turned off), with a caret '|'
//   appended while focused, blinking on real time; text() never holds the caret.
// - While focused, Input::TextInputActive() is true, which mutes character keys and Escape in
//   Input::GetKeyDown for the whole frame.
// textComponent and placeholder are expected to be children of the field (alive as long as it).
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/event.h"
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
  float caretBlinkPeriod = 1.0f;  // seconds of one on + off cycle; 0 keeps the caret on

  Event<const std::string&> onValueChanged;  // every change of the text (typing, SetText)
  Event<const std::string&> onEndEdit;       // focus lost or Escape
  Event<const std::string&> onSubmit;        // Return or Enter while focused

  const std::string& text() const { return text_; }
  // Replaces the text (filtered by the content type) and raises onValueChanged when it changed.
  void SetText(const std::string& value);
  void SetTextWithoutNotify(const std::string& value);

  // Its own flag and the CanvasGroups above it.
  bool IsInteractable() const;
  bool isFocused() const;
  // Focuses the field (ending the edit of the one focused before), if active and interactable.
  void ActivateInputField();
  // Ends the edit (onEndEdit) if focused.
  void DeactivateInputField();
  // The focused field, if any.
  static InputField* Focused();

  // `value` filtered for a content type, as SetText and typing keep it.
  static std::string Filter(ContentType type, const std::string& value);

  void OnPointerClick(PointerEventData& data) override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // Appends typed text (filtered); true when the text changed.
  bool Append(const std::string& typed);
  bool PressLandedElsewhere() const;
  void Edited();
  void Refresh();
  bool CaretOn() const;

  std::string text_;
  double caretSince_ = 0;  // real time the caret was last reset to visible
  Text* _shownOn = nullptr;
  bool _shownDirty = true;
  bool _caretShown = false;
};

}  // namespace platform
