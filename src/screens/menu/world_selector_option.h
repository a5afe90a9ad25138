#pragma once
// WorldSelectorOption: one world's card in the world selector: its name, its present picture,
// how many of its battles are done ("3/10", counted in a row from the first) and, for a locked
// world, a dark picture with the lock. The card of the selected page brightens to white, the
// others dim to grey, each over 0.2 s of real time (locked cards stay dark).
#include "platform/core/math.h"
#include "platform/routines/routine.h"
#include "toolkit/cached_references.h"

namespace platform {
class Image;
class Text;
}  // namespace platform
class WorldDataScriptable;

class WorldSelectorOption : public com::Velmo::Tools::CachedReferences {
 public:
  static constexpr platform::Color kLockedTint{0.2f, 0.2f, 0.2f, 1};
  static constexpr platform::Color kUnselectedTint{0.6f, 0.6f, 0.6f, 1};
  static constexpr float kFadeDuration = 0.2f;

  platform::Text* header = nullptr;
  platform::Image* worldIcon = nullptr;
  platform::Text* level = nullptr;  // optional
  platform::GameObject* lockIcon = nullptr;
  const WorldDataScriptable* relatedData = nullptr;

  void UpdateWorld(const WorldDataScriptable* data);
  void SetSelected();
  void SetUnselected();

 private:
  void FadeTo(platform::Color target);
  platform::Routine _FadeTo(platform::Color target);
  platform::RoutineHandle _fade;
};
