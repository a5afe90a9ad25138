/*
 * Keeps one line of text valid for its content type, edits it from the frame's input events and
 * mirrors it, with a blinking caret, into a Text component. A single file-wide pointer holds the
 * focus, so activating a field first ends the edit of another. New text passes through Filter into
 * text_, then Edited restarts the caret and refreshes the display before listeners are called.
 * Update looks for a lost focus first, then applies typed text and keys, and refreshes so that the
 * caret can blink. Listeners may move the focus, so Update tests it again after calling them.
 */
#include "platform/ui/input_field.h"

#include <SDL_keycode.h>

#include <cmath>

#include "platform/app/input.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"

namespace platform {
namespace {

InputField* g_focused = nullptr;

// Length of the well-formed UTF-8 character starting at s[i], or 0 when it is malformed.
size_t CharLength(const std::string& s, size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  // The lead byte's high bits give the length: 0xC3 >> 5 is 0x6, so two bytes; a continuation byte
  // such as 0xA9 matches no pattern and gives 0.
  size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xe ? 3 : (b >> 3) == 0x1e ? 4 : 0;
  // A character cut off by the end of the string counts as malformed; this test also keeps the
  // loop below within the string.
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return 0;
  return n;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Walks whole characters and judges '-' and '.' by what was kept so far, not by their place in the
// input: as a DecimalNumber "a-1.2.3" becomes "-1.23", because the 'a' is dropped before the '-'
// is seen and the second point is refused.
std::string InputField::Filter(ContentType type, const std::string& value) {
  std::string out;
  out.reserve(value.size());
  bool point = false;
  for (size_t i = 0; i < value.size();) {
    size_t n = CharLength(value, i);
    if (n == 0) {  // a stray byte: dropped, so the text stays valid UTF-8
      ++i;
      continue;
    }
    const char c = value[i];
    bool keep;
    if (n == 1 && (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)) {
      keep = false;  // one line: no newlines, tabs or other control characters
    } else if (type == ContentType::Standard) {
      keep = true;
    } else if (n > 1) {
      keep = false;
    } else if (IsDigit(c)) {
      keep = true;
    } else if (c == '-') {
      keep = out.empty();
    } else if (c == '.' && type == ContentType::DecimalNumber) {
      keep = !point;
      point = true;
    } else {
      keep = false;
    }
    if (keep) out.append(value, i, n);
    i += n;
  }
  return out;
}

void InputField::SetText(const std::string& value) {
  std::string filtered = Filter(contentType, value);
  if (filtered == text_) return;
  text_ = std::move(filtered);
  Edited();
  const std::string copy = text_;  // a listener may change the text while others still run
  onValueChanged.Invoke(copy);
}

// Edited runs even when the text is the same, so this restarts the caret's blink, unlike SetText,
// which returns early.
void InputField::SetTextWithoutNotify(const std::string& value) {
  text_ = Filter(contentType, value);
  Edited();
}

bool InputField::IsInteractable() const { return interactable && CanvasGroup::InteractableAt(transform()); }

bool InputField::isFocused() const { return g_focused == this; }
InputField* InputField::Focused() { return g_focused; }

void InputField::ActivateInputField() {
  if (isFocused() || !isActiveAndEnabled() || !IsInteractable()) return;
  if (g_focused) g_focused->DeactivateInputField();
  // The old field's onEndEdit may have moved the focus or switched this one off.
  if (g_focused || !isActiveAndEnabled() || !IsInteractable()) return;
  // The focus must be set before Edited, because CaretOn shows a caret only on the focused field.
  g_focused = this;
  Input::SetTextInputActive(true);
  Edited();
}

void InputField::DeactivateInputField() {
  if (!isFocused()) return;
  // Cleared before Refresh so the caret disappears, and before onEndEdit so a listener that calls
  // this again returns at once and one that activates a field finds the focus free.
  g_focused = nullptr;
  Input::SetTextInputActive(false);
  _shownDirty = true;
  Refresh();
  const std::string copy = text_;
  onEndEdit.Invoke(copy);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

bool InputField::Append(const std::string& typed) {
  // The whole text is filtered, not just the typed part, so a '-' or a second '.' is judged
  // against what is already there: "1.5" plus "." stays "1.5" and reports no change.
  std::string next = Filter(contentType, text_ + typed);
  if (next == text_) return false;
  text_ = std::move(next);
  return true;
}

bool InputField::PressLandedElsewhere() const {
  if (!EventSystem::enabled) return false;
  for (const PointerEvent& e : Input::pointerEvents()) {
    if (e.type != PointerEvent::Type::Down) continue;
    // Hitting nothing counts as elsewhere, and one such press among the frame's events is enough
    // to end the edit.
    GameObject* hit = EventSystem::RaycastUI(e.position);
    if (!hit || !hit->transform()->IsChildOf(transform())) return true;
  }
  return false;
}

void InputField::Update() {
  if (isFocused()) {
    if (!IsInteractable() || PressLandedElsewhere()) {
      DeactivateInputField();
      return;
    }
    for (const TextEvent& t : Input::textEvents()) {
      if (!Append(t.text)) continue;
      Edited();
      const std::string copy = text_;
      onValueChanged.Invoke(copy);
      if (!isFocused()) return;  // a listener ended the edit
    }
    for (const KeyEvent& k : Input::keyEvents()) {
      if (!k.down) continue;
      if (k.key == SDLK_BACKSPACE) {
        if (text_.empty()) continue;
        // Steps back over continuation bytes to remove a whole character: in "aé" (bytes 61 C3 A9)
        // end goes from 2 to 1, and erasing from there leaves "a".
        size_t end = text_.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xc0) == 0x80) --end;
        text_.erase(end);
        Edited();
        const std::string copy = text_;
        onValueChanged.Invoke(copy);
      } else if (k.key == SDLK_RETURN || k.key == SDLK_KP_ENTER) {
        const std::string copy = text_;
        onSubmit.Invoke(copy);
      } else if (k.key == SDLK_ESCAPE) {
        DeactivateInputField();
      }
      if (!isFocused()) return;
    }
  }
  Refresh();
}

void InputField::OnDisable() { DeactivateInputField(); }

void InputField::OnDestroy() {
  // Normally OnDisable already ended the edit; never leave the focus pointing at a freed field.
  if (g_focused == this) {
    g_focused = nullptr;
    Input::SetTextInputActive(false);
  }
}

void InputField::Edited() {
  caretSince_ = Time::unscaledTimeAsDouble;
  _shownDirty = true;
  Refresh();
}

bool InputField::CaretOn() const {
  if (!isFocused()) return false;
  // Written as a negation so that a zero, negative or NaN period gives a steady caret and never
  // reaches fmod.
  if (!(caretBlinkPeriod > 0)) return true;
  // Time since the last edit, wrapped to one cycle; the first half is on. With a period of 1, 2.3
  // s gives phase 0.3 and shows the caret, 2.7 s hides it.
  const double phase = std::fmod(Time::unscaledTimeAsDouble - caretSince_, static_cast<double>(caretBlinkPeriod));
  return phase < caretBlinkPeriod * 0.5;
}

void InputField::Refresh() {
  if (placeholder && placeholder->enabled() != text_.empty()) placeholder->SetEnabled(text_.empty());
  if (!textComponent) return;
  const bool caret = CaretOn();
  // Runs every frame from Update, so the Text is touched only when the text was edited, the
  // component was swapped or the caret flipped.
  if (!_shownDirty && textComponent == _shownOn && caret == _caretShown) return;
  textComponent->richText = false;
  textComponent->SetText(caret ? text_ + "|" : text_);
  _shownOn = textComponent;
  _caretShown = caret;
  _shownDirty = false;
}

}  // namespace platform
