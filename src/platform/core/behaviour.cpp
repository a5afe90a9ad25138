/*
 * Runs a behaviour's enable and disable transitions and detaches it from routines and the player
 * loop on destruction.
 */
#include "platform/core/behaviour.h"

#include "platform/core/game_object.h"
#include "platform/core/player_loop.h"

namespace platform {

Behaviour::~Behaviour() {
  StopAllRoutines();
  PlayerLoop::Forget(this);
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

void Behaviour::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  GameObject* go = gameObject();
  if (!go || !go->activeInHierarchy() || IsDestroyPending()) return;
  if (value && !enableCalled_) {
    // Set before the callback, so an OnEnable that calls SetEnabled(false) gets its OnDisable and
    // clears the flag, which skips joining the loops below.
    enableCalled_ = true;
    OnEnable();
    if (enableCalled_) PlayerLoop::OnBehaviourEnabled(this);
  } else if (!value && enableCalled_) {
    enableCalled_ = false;
    PlayerLoop::OnBehaviourDisabled(this);
    OnDisable();
  }
}

}  // namespace platform
