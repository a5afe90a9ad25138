#pragma once
// CachedReferences: the base of most game behaviours. Cached access to the behaviour's own
// object and transform, delayed actions owned by the behaviour, the currency glyph tag and the
// sound shortcuts.
#include <string>

#include "content/currency_type.h"
#include "platform/core/game_object.h"
#include "platform/core/inplace_function.h"
#include "platform/routines/routine.h"

namespace platform {
struct AudioClip;
class RectTransform;
}  // namespace platform
namespace Velmo {
class DebugMembers;
}

namespace com::Velmo::Tools {

class CachedReferences : public platform::Behaviour {
 public:
  // Small captures only: a delayed action never allocates.
  using Action = platform::InplaceFunction<void(), 48>;

  platform::Transform* MyTransform();
  platform::GameObject* MyGameObject();
  // The transform as a RectTransform (UI objects); nullptr for an object placed by a plain Transform.
  platform::RectTransform* MyRectTransform();

  // Waits `seconds` of scaled game time (real time when `unscaledTime`), then runs `action` if
  // given. The routine belongs to this behaviour: deactivating or destroying the object, or
  // stopping the handle, ends it without running the action.
  platform::RoutineHandle DelayedAction(float seconds, Action action, bool unscaledTime = false);
  platform::RoutineHandle DelayedAction(double seconds, Action action, bool unscaledTime = false) {
    return DelayedAction(static_cast<float>(seconds), std::move(action), unscaledTime);
  }
  // Waits `frames` frames; with frames ≤ 0 the action runs at once, inside the call.
  platform::RoutineHandle DelayedAction(int frames, Action action);

  // "<sprite=N>", N the currency's number: the currency's icon in rich text.
  static std::string CurrencyGlyph(CurrencyType currency);

  static void PlaySFX(const platform::AudioClip* clip, bool randomPitch);
  static void PlaySFX(const platform::AudioClip* clip, float pitch);

  // The members this behaviour shows to the developer panel (watched, editable, callable); none
  // by default. See devtools/debug_members.h.
  virtual void DescribeDebugMembers(::Velmo::DebugMembers& members) {}

 protected:
  platform::Ref<platform::Transform> _MyTransform;
  platform::Ref<platform::GameObject> _MyGameObject;
  platform::Ref<platform::RectTransform> _MyRectTransform;

 private:
  static platform::Routine _DelayedSeconds(float seconds, Action action, bool unscaledTime);
  static platform::Routine _DelayedFrames(int frames, Action action);
};

}  // namespace com::Velmo::Tools
