/*
 * Builds a set of meteorites once and reuses it for each shower. AfterCreation fills the list with
 * sleeping bodies; _PowerEffect then places and wakes them one after another, and polls their
 * finished flags before the cooldown begins. Each body falls, hits and goes back to sleep by
 * itself, so the power only picks places and times.
 */
#include "skills/meteorites_power.h"

#include <string>

#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "skills/meteorite.h"

namespace {

constexpr float kPollInterval = 0.25f;
constexpr float kFallbackHalfWidth = 3.5f;  // the field's half width when no camera is found

// The world x of the screen's left and right edges.
platform::Vector2 ViewEdgesX() {
  if (platform::Camera* camera = platform::Camera::main()) {
    const platform::Rect view = camera->worldRect();
    return {view.xMin(), view.xMax()};
  }
  return {-kFallbackHalfWidth, kFallbackHalfWidth};
}

}  // namespace

// An empty list counts as finished, so a power without a template goes straight to its cooldown.
bool MeteoritesPower::AllMeteoritesFinishedExploding() const {
  for (const Meteorite* m : meteorites)
    if (m && !m->FinishedExploding()) return false;
  return true;
}

void MeteoritesPower::AfterCreation() {
  // The cast drops any fraction: a talent value of 2.9 turns 8 meteorites into 10.
  meteoritesCount += static_cast<int>(talentValue);
  if (!meteoritePrefab) {
    platform::Debug::LogError("MeteoritesPower: no meteorite template; the shower has no meteorites");
    return;
  }
  if (!meteoritesParent) meteoritesParent = platform::GameObject::Create("Meteorites", MyTransform())->transform();
  // Built under an inactive parent so that no meteorite wakes (and falls) before it is sent.
  platform::GameObject* parent = meteoritesParent->gameObject();
  const bool parentWasActive = parent->activeSelf();
  parent->SetActive(false);
  for (int i = 0; i < meteoritesCount; ++i) {
    auto* meteorite = platform::Instantiate<Meteorite>(meteoritePrefab, meteoritesParent);
    if (!meteorite) continue;
    platform::GameObject* go = meteorite->gameObject();
    go->SetActive(false);
    go->transform()->SetLocalPosition({0, 0, 0});
    go->transform()->SetLocalScale({1, 1, 1});
    meteorites.push_back(meteorite);
  }
  parent->SetActive(parentWasActive);
}

platform::Routine MeteoritesPower::_PowerEffect() {
  ChangeState(State::Channeling);
  for (Meteorite* meteorite : meteorites) {
    // Read again for each meteorite, so the spread follows a camera that moves mid-shower.
    const platform::Vector2 edges = ViewEdgesX();
    const float x = platform::Random::Range(edges.x, edges.y);
    const float y = platform::Random::Range(meteoritesYPosition.x, meteoritesYPosition.y);
    meteorite->transform()->SetPosition({x, y, 0});
    meteorite->gameObject()->SetActive(true);
    // With 8 meteorites 0.15 s apart, the last is sent at 1.05 s and finishes 3.5 s later, at
    // about 4.55 s.
    co_await platform::Seconds{meteoritesDelay};
  }
  while (!AllMeteoritesFinishedExploding()) co_await platform::Seconds{kPollInterval};
  StartCooldown();
}
