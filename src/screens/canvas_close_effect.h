#pragma once
// CanvasCloseEffect: the circle transition between scenes. On creation a closing one shrinks its
// circle from its authored size to 0 in 0.19 s (the circle closes over the screen) and stays; an
// inverse one grows its circle from 0 to (3, 3, 1) in 0.19 s (the circle opens out) and then
// destroys its own object. Both run on real time.
//
// The circle is a dark square with a round hole; `fill` are the dark rects around it, kept
// against its edges at every size so that nothing outside the hole shows through.
#include <array>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/prefab.h"

namespace platform {
class RectTransform;
struct AudioClip;
}  // namespace platform

class CanvasCloseEffect : public platform::Behaviour {
 public:
  static constexpr float kDuration = 0.19f;
  static constexpr float kOpenScale = 3.0f;

  platform::GameObject* circleClosing = nullptr;
  bool inverse = false;
  std::array<platform::RectTransform*, 4> fill{};  // above, below, left, right of the circle
  const platform::AudioClip* sound = nullptr;      // played on creation

  void Awake() override;
  // Places the fill rects against the circle's present size.
  void UpdateFill();
};

namespace wardkeep {

inline constexpr int kCloseEffectSortingOrder = 100;

// The transition's template: a canvas on top of everything (sorting 100) with the circle mask;
// `inverse` picks the opening one.
platform::Prefab CloseEffectPrefab(bool inverse);

// The closing circle, and `scene` loaded `realSeconds` later by the circle's own object: hiding or
// destroying the screen that asked cannot stop a start that has already been paid for.
void CloseAndLoadScene(const std::string& scene, float realSeconds);

}  // namespace wardkeep
