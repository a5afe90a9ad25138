#pragma once
// CanvasCloseEffect: the circle transition between scenes. On creation a closing one shrinks its
// circle from its authored size to 0 in 0.19 s (the circle closes over the screen) and stays; an
// inverse one grows its circle from 0 to (3, 3, 1) in 0.19 s (the circle opens out) and then
// destroys its own object. Both run on real time.
#include "platform/core/game_object.h"
#include "platform/core/prefab.h"

class CanvasCloseEffect : public platform::Behaviour {
 public:
  platform::GameObject* circleClosing = nullptr;
  bool inverse = false;

  void Awake() override;
};

namespace wardkeep {

// The transition's template: a canvas on top of everything (sorting 100) with the circle mask;
// `inverse` picks the opening one.
platform::Prefab CloseEffectPrefab(bool inverse);

}  // namespace wardkeep
