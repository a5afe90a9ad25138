#pragma once
// ChestClickTrigger: the press area of a full-screen presentation (a chest, a new tower or
// passive). A pointer press on it, or on anything under it that does not take the press itself,
// raises `pointerDown`; the presentation binds its Clicked() to it.
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/ui/event_handlers.h"

class ChestClickTrigger : public platform::Behaviour, public platform::IPointerDownHandler {
 public:
  platform::Event<> pointerDown;

  void OnPointerDown(platform::PointerEventData& data) override;
};
