/*
 * Keeps the reward burst aimed at the wallet counters of the scene just loaded. Awake subscribes
 * to scene loads, each load picks the targets by scene name, and Retarget converts them into the
 * burst's local space.
 */
#include "screens/menu/quick_shop_canvas.h"

#include <string>

#include "platform/core/scene.h"
#include "platform/ui/rect_transform.h"
#include "screens/effects/particle_reward_currency.h"
#include "screens/menu_scene.h"

namespace {

// A reference place as a local position of a rect covering the canvas.
platform::Vector3 LocalOf(platform::RectTransform* cover, platform::Vector2 reference) {
  // The reference's y runs down and the rect's up, hence the subtraction from yMax. In a centred
  // 1080 x 1920 rect, (270, 480) becomes (-270, 480).
  const platform::Rect r = cover->rect();
  return {r.xMin() + reference.x / 1080.0f * r.width, r.yMax() - reference.y / 1920.0f * r.height, 0};
}

}  // namespace

void QuickShopCanvas::Retarget(const wardkeep::WalletTargets& t) {
  if (!particles) return;
  auto* cover = static_cast<platform::RectTransform*>(particles->transform());
  particles->goldTargetPosition = LocalOf(cover, t.gold);
  particles->gemsTargetPosition = LocalOf(cover, t.gems);
  particles->silverKeyTargetPosition = LocalOf(cover, t.silverKey);
  particles->goldenKeyTargetPosition = LocalOf(cover, t.goldenKey);
  particles->bossTicketTargetPosition = LocalOf(cover, t.bossTicket);
}

void QuickShopCanvas::RetargetFor(const std::string& sceneName) {
  Retarget(sceneName == wardkeep::kMenuSceneName ? wardkeep::MenuWalletTargets() : wardkeep::WalletTargets{});
}

void QuickShopCanvas::Awake() {
  sceneToken_ = platform::SceneManager::sceneLoaded.Subscribe(
      [this](platform::Scene& scene, platform::LoadSceneMode) { RetargetFor(scene.name()); });
}

// The callback captures `this`, so it must not outlive the canvas.
void QuickShopCanvas::OnDestroy() { platform::SceneManager::sceneLoaded.Unsubscribe(sceneToken_); }
