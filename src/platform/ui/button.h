#pragma once
// Button: runs its onClick listeners when clicked while interactable (its own flag and every
// CanvasGroup above it). Its colour transition tints the target graphic (its own Graphic unless
// set): normal, pressed (held), disabled. Touch screens have no hover, so the highlighted colour is
// kept for code that wants it but no state uses it. A non-interactable
// button takes the pointer but does nothing, so the press does not reach what lies below.
#include <functional>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/graphic.h"

namespace platform {

class ButtonClickedEvent {
 public:
  EventToken AddListener(std::function<void()> listener) { return event_.Subscribe(std::move(listener)); }
  void RemoveListener(EventToken token) { event_.Unsubscribe(token); }
  void RemoveAllListeners() { event_.Clear(); }
  int listenerCount() const { return static_cast<int>(event_.Count()); }
  void Invoke() const { event_.Invoke(); }

 private:
  Event<> event_;
};

struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
};

class Button : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  enum class State { Normal, Highlighted, Pressed, Disabled };

  ButtonClickedEvent onClick;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool value);
  // Its own flag and the CanvasGroups above it.
  bool IsInteractable() const;
  State state() const;
  // Runs the listeners as a click would, if interactable.
  void Press();

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnPointerClick(PointerEventData& data) override;

 private:
  void ApplyTint();
  bool interactable_ = true;
  bool held_ = false;
};

}  // namespace platform
