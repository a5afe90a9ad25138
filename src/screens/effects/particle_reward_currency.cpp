/*
 * InitializeReward looks up the target, turns the amount into an icon count and starts one
 * CurrencyParticle per icon; from then on each icon flies and ends by itself. The builders below
 * make the icon template and a full-canvas host whose targets come from reference coordinates. The
 * icons are children of that host, so start and target share its local space.
 */
#include "screens/effects/particle_reward_currency.h"

#include "content/asset_ref.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "screens/effects/currency_particle.h"
#include "screens/ui_build.h"

// The largest range is tested first. The count drops at each threshold: 99 gives 49 icons but 100
// gives 20, and 999 gives 199 but 1000 gives 100.
int ParticleRewardCurrency::IconCount(int amount) {
  if (amount >= 1000) return amount / 10;
  if (amount >= 100) return amount / 5;
  if (amount >= 10) return amount / 2;
  return amount > 0 ? amount : 0;
}

bool ParticleRewardCurrency::TargetFor(CurrencyType currency, platform::Vector3* target) const {
  switch (currency) {
    case CurrencyType::Gold:
      *target = goldTargetPosition;
      return true;
    case CurrencyType::Gems:
      *target = gemsTargetPosition;
      return true;
    case CurrencyType::SilverKey:
      *target = silverKeyTargetPosition;
      return true;
    case CurrencyType::GoldenKey:
      *target = goldenKeyTargetPosition;
      return true;
    case CurrencyType::BossModeTicket:
      *target = bossTicketTargetPosition;
      return true;
    default:
      // The target is left unwritten here, so callers must check the result before reading it.
      return false;
  }
}

void ParticleRewardCurrency::InitializeReward(int amount, CurrencyType currencyType, platform::Vector3 startPosition) {
  platform::Vector3 target;
  if (!TargetFor(currencyType, &target)) return;
  const int n = IconCount(amount);
  if (n <= 0 || !currencyParticle) return;
  for (int i = 0; i < n; ++i) {
    auto* particle = platform::Instantiate<CurrencyParticle>(currencyParticle, transform());
    if (!particle) return;  // a broken template: logged by Instantiate, and the rest would fail alike
    // Only an amount of 1 yields a single icon, since 10, the next range's lowest amount, already
    // gives 5.
    particle->Initialize(startPosition, currencyType, target, n == 1);
  }
}

namespace wardkeep {

using namespace platform;

namespace {

constexpr float kIconSize = 64;

// The reference place (y down from the top left) as a local position of a rect covering the canvas.
Vector3 LocalOfReference(RectTransform* cover, Vector2 reference) {
  // On a centred 1080 × 1920 rect, (960, 62) becomes (420, 898). Other sizes scale in proportion:
  // at a height of 2400 the 62 becomes 77.5 units below the top.
  const Rect r = cover->rect();
  return {r.xMin() + reference.x / 1080.0f * r.width, r.yMax() - reference.y / 1920.0f * r.height, 0};
}

}  // namespace

Prefab CurrencyParticlePrefab() {
  // The builder captures nothing, so the template does not depend on anything local to this call.
  return Prefab("CurrencyParticle", [](Transform* parent) {
    RectTransform* rt = AddChildRect("CurrencyParticle", parent, {0, 0}, {kIconSize, kIconSize});
    Image* image = AddImage(rt, nullptr);
    // The icon's box is square; a picture of another shape keeps its proportions inside it.
    image->preserveAspect = true;
    auto* p = rt->gameObject()->AddComponent<CurrencyParticle>();
    p->rectTransform = rt;
    p->image = image;
    // The pictures the wallet shows for these currencies; keys have their own.
    p->goldSprite = SpriteRef{"battle/coin"}.LoadForDrawing();
    p->gemSprite = SpriteRef{"ui/gems"}.LoadForDrawing();
    p->silverKeySprite = SpriteRef{"effects/silver_key"}.LoadForDrawing();
    p->goldenKeySprite = SpriteRef{"effects/golden_key"}.LoadForDrawing();
    p->bossTicketSprite = SpriteRef{"revive/hunt_ticket"}.LoadForDrawing();
    return rt->gameObject();
  });
}

ParticleRewardCurrency* BuildParticleRewardCurrency(Transform* canvasRoot, const WalletTargets& targets) {
  RectTransform* cover = AddStretchedRect("ParticleRewardCurrency", canvasRoot);
  cover->SetAsLastSibling();
  auto* reward = cover->gameObject()->AddComponent<ParticleRewardCurrency>();
  reward->currencyParticle = CurrencyParticlePrefab();
  // The targets are worked out once from the cover's present rect, so the canvas needs its size by
  // now and a later resize does not move them.
  reward->goldTargetPosition = LocalOfReference(cover, targets.gold);
  reward->gemsTargetPosition = LocalOfReference(cover, targets.gems);
  reward->silverKeyTargetPosition = LocalOfReference(cover, targets.silverKey);
  reward->goldenKeyTargetPosition = LocalOfReference(cover, targets.goldenKey);
  reward->bossTicketTargetPosition = LocalOfReference(cover, targets.bossTicket);
  return reward;
}

}  // namespace wardkeep
