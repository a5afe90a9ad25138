/*
 * Gives the buttons of a scene a shared press sound through one scan. OnEnable adds a static
 * listener to each eligible button and records it in a list that outlives the scene; the listener
 * looks up the current instance at press time, so a surviving button uses whichever component is
 * live then.
 */
#include "screens/effects/button_clicks.h"

#include <algorithm>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "toolkit/velmo_utilities.h"

namespace {
// Buttons given the sound already: a button that outlives its scene (the persistent set) must not
// get a second listener from the next scene's ButtonClicks.
std::vector<platform::Ref<platform::Button>>& Wired() {
  static std::vector<platform::Ref<platform::Button>> wired;
  return wired;
}
}  // namespace

void ButtonClicks::PlayButtonPressedSound() {
  if (!instance) return;
  const platform::AudioClip* clip =
      instance->buttonPressedSound ? instance->buttonPressedSound : platform::AudioClip::Load("click");
  com::Velmo::Tools::VelmoUtilities::PlaySFX(clip, false);
}

void ButtonClicks::Awake() { instance = this; }

void ButtonClicks::OnEnable() {
  if (wired_) return;
  wired_ = true;
  auto& wired = Wired();
  // References to destroyed buttons are dropped first, so the list does not grow from scene to
  // scene.
  std::erase_if(wired, [](const platform::Ref<platform::Button>& b) { return !b; });
  for (platform::Button* button : platform::SceneManager::FindObjectsOfType<platform::Button>(true)) {
    if (button->GetComponent<ButtonClickIgnore>()) continue;
    if (std::any_of(wired.begin(), wired.end(), [&](const auto& b) { return b.Get() == button; })) continue;
    button->onClick.AddListener(&ButtonClicks::PlayButtonPressedSound);
    wired.emplace_back(button);
  }
}

void ButtonClicks::OnDestroy() {
  // A newer component may have taken over in its Awake already; its registration must survive the
  // old one's destruction.
  if (instance == this) instance = nullptr;
}
