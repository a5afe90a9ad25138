/*
 * Shows one world's state on a card and fades its picture between the selected and unselected
 * tints. UpdateWorld sets relatedData, without which FadeTo changes nothing, and FadeTo keeps to
 * one fade at a time through _fade.
 */
#include "screens/menu/world_selector_option.h"

#include <string>

#include "content/level_data_scriptable.h"
#include "content/world_data_scriptable.h"
#include "platform/core/time.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

using namespace platform;

void WorldSelectorOption::UpdateWorld(const WorldDataScriptable* data) {
  relatedData = data;
  if (!data) return;
  if (header) header->SetText(data->worldName);
  const Sprite* picture = data->CurrentWorldBackground();
  if (worldIcon) worldIcon->sprite = picture && !picture->name().empty() ? Sprite::Load(picture->name()) : nullptr;
  if (level) {
    int done = 0;
    while (done < static_cast<int>(data->levels.size()) && data->levels[done] && data->levels[done]->Completed())
      ++done;
    level->SetText(std::to_string(done) + "/" + std::to_string(data->levels.size()));
  }
  const bool unlocked = data->WorldUnlocked();
  if (!unlocked) {
    // A fade still running would paint over the dark tint.
    StopRoutine(_fade);
    if (worldIcon) worldIcon->SetColor(kLockedTint);
  } else if (worldIcon && worldIcon->color() == kLockedTint) {
    // Only a card still in the locked tint is changed, so a refresh keeps the highlight of a card
    // already unlocked.
    worldIcon->SetColor(kUnselectedTint);
  }
  if (lockIcon) lockIcon->SetActive(!unlocked);
}

void WorldSelectorOption::SetSelected() { FadeTo(Color::white()); }
void WorldSelectorOption::SetUnselected() { FadeTo(kUnselectedTint); }

void WorldSelectorOption::FadeTo(Color target) {
  if (!worldIcon || !relatedData || !relatedData->WorldUnlocked()) return;
  StopRoutine(_fade);
  // A card that is not active gets no routine and takes its colour at once.
  if (!isActiveAndEnabled()) {
    worldIcon->SetColor(target);
    return;
  }
  _fade = StartRoutine(_FadeTo(target));
}

Routine WorldSelectorOption::_FadeTo(Color target) {
  float elapsed = 0;
  while (elapsed < kFadeDuration) {
    co_await NextFrame{};
    elapsed += Time::unscaledDeltaTime;
    // Blends from the present colour, not from the starting one, so a new fade carries on from
    // wherever the last one stopped. With frames of 0.05 s, a grey of 0.6 going to white passes
    // 0.7, 0.85 and 0.9625 before reaching 1.
    worldIcon->SetColor(Color::Lerp(worldIcon->color(), target, elapsed / kFadeDuration));
  }
  _fade = {};
}
