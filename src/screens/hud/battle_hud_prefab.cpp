#include "screens/hud/battle_hud_prefab.h"

#include <string>

#include "battle/prefab_parts.h"
#include "content/asset_ref.h"
#include "platform/core/prefab.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/hud/cheer_text.h"
#include "screens/hud/currency_ui_updater.h"
#include "screens/hud/damage_numbers_manager.h"
#include "screens/hud/damage_text.h"
#include "screens/hud/wave_announcement.h"
#include "screens/ui_build.h"

namespace wardkeep {
namespace {

using namespace platform;

// Where the pieces sit, in the 1080 x 1920 reference (y down). The banner sits in the upper
// field, below the top panel, where the enemies enter.
constexpr Vector2 kAnnouncementCentre{540, 620};
constexpr Vector2 kCheerCentre{540, 800};
constexpr Vector2 kGoldLabelCentre{960, 62};  // top right of the top panel
constexpr Vector2 kGoldLabelSize{190, 64};

constexpr Color kEliteBandColor{0.85f, 0.16f, 0.22f, 1};
constexpr Color kEliteTextColor{1.00f, 0.95f, 0.84f, 1};
constexpr Color kStripeColor{1.00f, 0.80f, 0.23f, 1};
constexpr Color kShieldColor{0.30f, 0.42f, 0.78f, 1};
constexpr Color kShieldTextColor{1.00f, 0.95f, 0.84f, 1};
constexpr Color kGoldColor{1.00f, 0.86f, 0.30f, 1};
constexpr Color kNumberShadowColor{0.10f, 0.07f, 0.13f, 0.85f};

Image* AddHudArt(RectTransform* rt, const char* art, Color fallback) {
  return AddArtImage(rt, std::string("hud/") + art, fallback);
}

WaveAnnouncement* BuildWaveAnnouncement(Transform* hud) {
  RectTransform* root = AddStretchedRect("WaveAnnouncement", hud);

  // The elite banner: a red band with its text, between two hazard stripes wider than any screen
  // (they slide 400 units each way while shown).
  RectTransform* top =
      AddRect("TopEliteWarning", root, {kAnnouncementCentre.x, kAnnouncementCentre.y - 100}, {2400, 44});
  AddHudArt(top, "elite_stripe", kStripeColor);
  RectTransform* band = AddRect("EliteBand", root, kAnnouncementCentre, {1400, 150});
  auto* shadow = band->gameObject()->AddComponent<CanvasGroup>();
  shadow->blocksRaycasts = false;
  AddHudArt(band, "elite_band", kEliteBandColor);
  RectTransform* eliteTextRect = AddChildRect("EliteText", band, {0, 0}, {1000, 130});
  Text* eliteText = AddText(eliteTextRect, "ELITE INCOMING", 84, kEliteTextColor, true);
  eliteText->wrapping = false;
  RectTransform* bottom =
      AddRect("BottomEliteWarning", root, {kAnnouncementCentre.x, kAnnouncementCentre.y + 100}, {2400, 44});
  AddHudArt(bottom, "elite_stripe", kStripeColor);

  // The new-wave shield over its glow; the container is what scales in and out.
  RectTransform* shield = AddRect("NewWaveShield", root, kAnnouncementCentre, {560, 560});
  Image* glow = AddHudArt(AddChildRect("Glow", shield, {0, 0}, {560, 560}), "wave_glow", Color(1, 0.93f, 0.6f, 1));
  AddHudArt(AddChildRect("Shield", shield, {0, 0}, {300, 340}), "wave_shield", kShieldColor);
  Text* waveText = AddText(AddChildRect("NewWaveText", shield, {0, 10}, {260, 220}), "", 52, kShieldTextColor, true);
  waveText->wrapping = false;

  auto* announcement = root->gameObject()->AddComponent<WaveAnnouncement>();  // hides itself
  announcement->waveText = eliteText;
  announcement->waveTextShadow = shadow;
  announcement->topEliteWarning = top;
  announcement->bottomEliteWarning = bottom;
  announcement->newWaveShield = shield->gameObject();
  announcement->newWaveGlow = glow;
  announcement->newWaveText = waveText;
  return announcement;
}

// One floating label: a dark copy a few units down-right under the coloured text.
Prefab DamageTextPrefab() {
  return Prefab("DamageText", [](Transform* parent) -> GameObject* {
    GameObject* go = GameObject::CreateWith<RectTransform>("DamageText", parent);
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetSizeDelta({320, 70});
    Text* shadow = AddText(AddChildRect("Shadow", rt, {3, -4}, {320, 70}), "", 46, kNumberShadowColor, true);
    Text* label = AddText(AddChildRect("Label", rt, {0, 0}, {320, 70}), "", 46, Color::white(), true);
    shadow->wrapping = label->wrapping = false;
    auto* damageText = go->AddComponent<DamageText>();
    damageText->text = label;
    damageText->shadow = shadow;
    return go;
  });
}

DamageNumbersManager* BuildDamageNumbers(Transform* hud, Camera* camera) {
  RectTransform* layer = AddStretchedRect("DamageNumbers", hud);
  auto* numbers = layer->gameObject()->AddComponent<DamageNumbersManager>();
  numbers->camera = camera;
  numbers->canvas = hud->gameObject()->GetComponentInParent<Canvas>(true);
  numbers->pooler.pooledObjectPrefab = DamageTextPrefab();
  numbers->pooler.parent = layer;
  return numbers;
}

CurrencyUIUpdater* BuildGoldLabel(Transform* hud) {
  RectTransform* rt = AddRect("GoldLabel", hud, kGoldLabelCentre, kGoldLabelSize);
  rt->gameObject()->SetActive(false);  // wired before it first reads the wallet
  Text* text = AddText(rt, "", 44, kGoldColor, true);
  text->wrapping = false;
  auto* label = rt->gameObject()->AddComponent<CurrencyUIUpdater>();
  label->target = CurrencyType::Gold;
  label->targetText = text;
  label->prefix = com::Velmo::Tools::CachedReferences::CurrencyGlyph(CurrencyType::Gold) + " ";
  rt->gameObject()->SetActive(true);
  return label;
}

CheerText* BuildCheer(Transform* hud, Camera* camera) {
  RectTransform* rt = AddRect("CheerText", hud, kCheerCentre, {640, 260});
  rt->gameObject()->SetActive(false);
  Image* image = AddHudArt(rt, "cheer_great", kGoldColor);
  image->preserveAspect = true;
  auto* cheer = rt->gameObject()->AddComponent<CheerText>();
  cheer->image = image;
  cheer->camera = camera;
  // One entry per word even where no art is drawn (a headless run), so every run draws the same
  // random numbers.
  for (const char* word : {"hud/cheer_great", "hud/cheer_awesome", "hud/cheer_superb", "hud/cheer_wow"})
    cheer->sprites.push_back(SpriteRef{word}.LoadForDrawing());

  ParticleSystem* burst = battle::AddOneShotBurst("CheerBurst", nullptr, 36, 1.0f);
  burst->shape = ParticleSystem::Shape::Circle;
  burst->radius = 0.8f;
  burst->startSpeed = {2.5f, 6.0f};
  burst->startLifetime = {0.45f, 0.9f};
  burst->startSize = {0.12f, 0.3f};
  burst->startColor = {1.0f, 0.88f, 0.35f, 1};
  burst->endColor = {1, 0.6f, 0.3f, 0};
  burst->gravityModifier = 0.5f;
  burst->sortingOrder = 60;
  cheer->particle = burst;
  rt->gameObject()->SetActive(true);
  return cheer;
}

}  // namespace

BattleHudWidgets BuildBattleHudWidgets(Transform* hud, Camera* camera) {
  BattleHudWidgets w;
  // Drawn in this order: the numbers under the cheer, the banner over both.
  w.damageNumbers = BuildDamageNumbers(hud, camera);
  w.cheer = BuildCheer(hud, camera);
  w.waveAnnouncement = BuildWaveAnnouncement(hud);
  w.goldLabel = BuildGoldLabel(hud);
  return w;
}

}  // namespace wardkeep
