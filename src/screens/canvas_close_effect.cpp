#include "screens/canvas_close_effect.h"

#include <algorithm>

#include "battle/prefab_parts.h"
#include "content/asset_ref.h"
#include "platform/core/scene.h"
#include "platform/render/sprite.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "screens/ui_build.h"
#include "toolkit/cached_references.h"
#include "toolkit/velmo_utilities.h"

namespace {

// The circle's side in canvas units at its authored size: its hole (94 % of the side) then
// spans the diagonal of any portrait screen, so the scene shows whole.
constexpr float kCircleSide = 2800;
// How far the fill rects reach outwards: past any screen.
constexpr float kFillReach = 6000;
// The fill overlaps the circle's dark border a little, so no seam shows at their meeting.
constexpr float kFillOverlap = 2;

constexpr platform::Color kDark{0.078f, 0.067f, 0.11f, 1};

}  // namespace

void CanvasCloseEffect::Awake() {
  UpdateFill();
  if (sound) com::Velmo::Tools::VelmoUtilities::PlaySFX(sound, 1.0f);
  if (!circleClosing) return;
  platform::Transform* circle = circleClosing->transform();
  if (inverse) {
    circle->SetLocalScale({0, 0, 1});
    UpdateFill();
    platform::GameObject* self = gameObject();
    platform::DOScale(circle, platform::Vector3{kOpenScale, kOpenScale, 1}, kDuration)
        .SetUpdate(true)
        .OnUpdate([this] { UpdateFill(); })
        .OnComplete([self] { platform::Destroy(self); });
  } else {
    platform::DOScale(circle, platform::Vector3{0, 0, 1}, kDuration).SetUpdate(true).OnUpdate([this] { UpdateFill(); });
  }
}

void CanvasCloseEffect::UpdateFill() {
  if (!circleClosing) return;
  const auto* circle = dynamic_cast<const platform::RectTransform*>(circleClosing->transform());
  if (!circle) return;
  const platform::Vector3 scale = circle->localScale();
  const platform::Vector2 centre = circle->anchoredPosition();
  const float halfW = std::max(0.0f, circle->sizeDelta().x * scale.x / 2 - kFillOverlap);
  const float halfH = std::max(0.0f, circle->sizeDelta().y * scale.y / 2 - kFillOverlap);
  const float across = 2 * kFillReach;
  // Above and below span the whole width; left and right fill the circle's band between them.
  const platform::Vector2 places[4] = {{centre.x, centre.y + halfH + kFillReach / 2},
                                       {centre.x, centre.y - halfH - kFillReach / 2},
                                       {centre.x - halfW - kFillReach / 2, centre.y},
                                       {centre.x + halfW + kFillReach / 2, centre.y}};
  const platform::Vector2 sizes[4] = {
      {across, kFillReach}, {across, kFillReach}, {kFillReach, 2 * halfH + 1}, {kFillReach, 2 * halfH + 1}};
  for (int i = 0; i < 4; ++i) {
    if (!fill[i]) continue;
    fill[i]->SetAnchoredPosition(places[i]);
    fill[i]->SetSizeDelta(sizes[i]);
  }
}

namespace wardkeep {

platform::Prefab CloseEffectPrefab(bool inverse) {
  return platform::Prefab(inverse ? "OpenEffect" : "CloseEffect", [inverse](platform::Transform*) {
    using namespace platform;
    Canvas* canvas = Canvas::Create(inverse ? "OpenEffect" : "CloseEffect", kCloseEffectSortingOrder);
    Transform* root = canvas->transform();
    // Inactive while wired, so that the effect's Awake sees its circle and fill.
    canvas->gameObject()->SetActive(false);
    auto* effect = canvas->gameObject()->AddComponent<CanvasCloseEffect>();
    effect->inverse = inverse;
    RectTransform* circle = AddChildRect("CircleClosing", root, {0, 0}, {kCircleSide, kCircleSide});
    // A closing circle takes the pointer (nothing more is pressed on the way out); the opening
    // one lets it through, so the new scene answers from its first frame.
    AddArtImage(circle, "endscreen/iris", {0, 0, 0, 0})->raycastTarget = !inverse;
    effect->circleClosing = circle->gameObject();
    const char* names[4] = {"FillAbove", "FillBelow", "FillLeft", "FillRight"};
    for (int i = 0; i < 4; ++i) {
      RectTransform* rt = AddChildRect(names[i], root, {0, 0}, {1, 1});
      AddImage(rt, Sprite::White(), kDark)->raycastTarget = !inverse;
      effect->fill[i] = rt;
    }
    effect->sound = battle::PlayableClip(ClipRef{"whoosh"});
    canvas->gameObject()->SetActive(true);
    return canvas->gameObject();
  });
}

}  // namespace wardkeep

namespace wardkeep {
namespace {

// Waits on the circle's object and then loads the scene.
class DelayedSceneLoad : public com::Velmo::Tools::CachedReferences {
 public:
  std::string scene;
  float seconds = 0;
  void Start() override {
    DelayedAction(
        seconds, [this] { platform::SceneManager::LoadScene(scene); }, true);
  }
};

}  // namespace

void CloseAndLoadScene(const std::string& scene, float realSeconds) {
  platform::GameObject* circle = platform::Instantiate(CloseEffectPrefab(false));
  auto* load = circle->AddComponent<DelayedSceneLoad>();
  load->scene = scene;
  load->seconds = realSeconds;
}

}  // namespace wardkeep
