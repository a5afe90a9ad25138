/*
 * Builds a small scene in two halves: BuildWorld places the camera and the sprites in world units,
 * and BuildCanvas lays out the texts, timer and button in reference pixels. Registration stores a
 * builder that runs both when the scene is loaded. After that, two behaviours animate the scene
 * from the engine clock, and a click on the button changes the status label and writes a log line.
 * The places, colours and texts shared with the tests come from the header's demo constants.
 */
#include "app/demo_scene.h"

#include <cmath>
#include <string>

#include "platform/core/debug.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_sprite_sheet.h"
#include "screens/ui_build.h"

namespace wardkeep {
namespace {

using namespace platform;

constexpr float kCameraHalfHeight = 5;  // world units above and below the centre
constexpr Vector2 kCastlePosition{0, -0.6f};
constexpr Color kGold{1.0f, 0.83f, 0.30f, 1};

// demo::castleWallProbe is the screen place of the castle's centre, the middle of its wall.
constexpr float kProbeWorldY = (0.5f - demo::castleWallProbe.y / 1920.0f) * 2 * kCameraHalfHeight;
// Fails the build if the castle moves without its probe. The probe's y of 1075.2 is 0.56 of 1920,
// and (0.5 - 0.56) * 10 gives -0.6, the castle's height in the world. The difference is tested
// both ways because floats may differ slightly.
static_assert(kCastlePosition.y - kProbeWorldY < 1e-4f && kProbeWorldY - kCastlePosition.y < 1e-4f);

std::shared_ptr<Sprite> DemoSprite(const char* name) { return Sprite::Load(std::string("demo_driver/") + name); }

// Stars breathe in and out, each at its own pace.
class DemoTwinkle : public Behaviour {
 public:
  // An offset in radians that keeps the stars from pulsing in step.
  float phase = 0;
  float speed = 2;
  void Update() override {
    auto* sr = gameObject()->GetComponent<SpriteRenderer>();
    // Moves the sine from -1..1 to 0..1, so alpha runs from 0.35 to 1 and the scale from 0.8 to
    // 1.15; a star dims but does not vanish.
    const float wave = 0.5f + 0.5f * std::sin(Time::time * speed + phase);
    sr->color.a = 0.35f + 0.65f * wave;
    const float s = 0.8f + 0.35f * wave;
    transform()->SetLocalScale({s, s, 1});
  }
};

// The wave timer: the radial fill sweeps once every few seconds and the label shows how far.
class DemoWaveTimer : public Behaviour {
 public:
  Image* fill = nullptr;
  Text* label = nullptr;
  float period = 3;
  void Update() override {
    // The fraction of the current period that has passed: at 7.5 s with a period of 3 it is 0.5,
    // shown as 50%. The division is done in double so that the sweep stays smooth in a long
    // session.
    const float amount = static_cast<float>(std::fmod(Time::timeAsDouble / period, 1.0));
    fill->SetFillAmount(amount);
    const int percent = static_cast<int>(amount * 100);
    // The fill moves each frame, but the label is set just when the whole number changes, which
    // spares needless text updates.
    if (percent != shown_) {
      shown_ = percent;
      label->SetText(std::to_string(percent) + "%");
    }
  }

 private:
  // No real percentage is negative, so the first Update sets the label.
  int shown_ = -1;
};

SpriteRenderer* AddSprite(const char* name, const char* sprite, Vector2 position, int order) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition({position.x, position.y, 0});
  auto* sr = go->AddComponent<SpriteRenderer>();
  sr->sprite = DemoSprite(sprite);
  sr->sortingOrder = order;
  return sr;
}

void BuildWorld() {
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->transform()->SetPosition({0, 0, -10});
  auto* camera = cameraObject->AddComponent<Camera>();
  // This is half the view's height, so the camera shows 10 world units from top to bottom.
  camera->orthographicSize = kCameraHalfHeight;
  camera->backgroundColor = demo::backgroundColor;

  AddSprite("Moon", "moon", {1.35f, 1.9f}, 0);
  struct StarPlace {
    Vector2 at;
    float phase, speed;
  };
  // The x values stay within 2 units of the centre. At a 9:20 aspect the view is 4.5 units wide,
  // so the stars' centres stay on screen.
  const StarPlace stars[] = {{{-1.8f, 3.8f}, 0.0f, 2.1f}, {{-0.9f, 2.6f}, 1.7f, 1.6f}, {{0.7f, 3.9f}, 3.1f, 2.6f},
                             {{1.9f, 3.2f}, 4.4f, 1.9f},  {{2.0f, 0.9f}, 2.2f, 2.3f},  {{-0.4f, 1.2f}, 5.3f, 1.4f},
                             {{-2.0f, -0.2f}, 0.9f, 2.8f}};
  for (const StarPlace& s : stars) {
    auto* sr = AddSprite("Star", "star", s.at, 0);
    auto* twinkle = sr->gameObject()->AddComponent<DemoTwinkle>();
    twinkle->phase = s.phase;
    twinkle->speed = s.speed;
  }
  // Sorting order puts the hills over the moon and stars, and the castle over the hills.
  AddSprite("Hills", "hill", {0, -3.5f}, 1);
  AddSprite("Castle", "castle", kCastlePosition, 2);
}

void BuildCanvas() {
  // Gives the tagline's <sprite=0> tag its picture.
  TextSpriteSheet::Register(0, DemoSprite("shield"));

  Canvas* canvas = Canvas::Create("Canvas");
  Transform* root = canvas->transform();

  AddText(AddRect("Title", root, {540, 140}, {1000, 140}), "Wardkeep", 110, Color::white(), true);
  AddText(AddRect("Tagline", root, {540, 270}, {1040, 90}),
          "Hold the <color=#FFD34D>gate</color> until dawn <size=50%>(a demo)</size> <sprite=0>", 54,
          {0.86f, 0.89f, 0.96f, 1});

  // The wave timer: a dim disc, the radial fill over it, a smaller disc that makes it a ring.
  RectTransform* timer = AddRect("WaveTimer", root, {540, 560}, {240, 240});
  auto* ring = timer->gameObject()->AddComponent<Image>();
  ring->sprite = DemoSprite("disc");
  ring->SetColor({0, 0, 0, 0.35f});
  ring->raycastTarget = false;
  // The position and zero size are placeholders: Stretch then makes the rect fill the timer. The
  // hole, percentage and button label are made the same way.
  RectTransform* fillRect = AddRect("Fill", timer, {540, 560}, {0, 0});
  fillRect->Stretch();
  auto* fill = fillRect->gameObject()->AddComponent<Image>();
  fill->sprite = DemoSprite("disc");
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Radial360;
  fill->fillOrigin = 2;  // from the top, clockwise
  fill->SetColor(kGold);
  fill->raycastTarget = false;
  RectTransform* holeRect = AddRect("Hole", timer, {540, 560}, {0, 0});
  holeRect->Stretch();
  // An inset of 34 on each side leaves a hole 172 wide in the 240 wide disc, so the visible ring
  // is 34 thick.
  holeRect->SetOffsetMin({34, 34});
  holeRect->SetOffsetMax({-34, -34});
  auto* hole = holeRect->gameObject()->AddComponent<Image>();
  hole->sprite = DemoSprite("disc");
  // The hole is painted in the sky's colour, not cut out, so it must match the camera's
  // background.
  hole->SetColor(demo::backgroundColor);
  hole->raycastTarget = false;
  RectTransform* percentRect = AddRect("Percent", timer, {540, 560}, {0, 0});
  percentRect->Stretch();
  Text* percent = AddText(percentRect, "0%", 46, Color::white(), true);
  auto* waveTimer = timer->gameObject()->AddComponent<DemoWaveTimer>();
  // Both must be set before the first Update, which uses them without a null check.
  waveTimer->fill = fill;
  waveTimer->label = percent;

  Text* status =
      AddText(AddRect("Status", root, demo::statusCentre, {1000, 100}), demo::statusBefore, 60, Color::white());

  RectTransform* buttonRect = AddRect("Button", root, demo::buttonCentre, {480, 140});
  auto* buttonImage = buttonRect->gameObject()->AddComponent<Image>();
  buttonImage->sprite = DemoSprite("button");
  auto* button = buttonRect->gameObject()->AddComponent<Button>();
  button->targetGraphic = Ref<Graphic>(buttonImage);
  RectTransform* labelRect = AddRect("Label", buttonRect, demo::buttonCentre, {0, 0});
  labelRect->Stretch();
  AddText(labelRect, "Press me", 60, {0.24f, 0.14f, 0.05f, 1}, true);
  // The listener holds a Ref instead of the raw pointer, so it can test whether the label still
  // exists when the click comes.
  Ref<Text> statusRef(status);
  button->onClick.AddListener([statusRef] {
    if (!statusRef) return;
    statusRef->SetText(demo::statusAfter);
    statusRef->SetColor(kGold);
    Debug::Log(demo::clickedLog);
  });
}

}  // namespace

void RegisterDemoScene() {
  SceneManager::RegisterScene(kDemoSceneName, [](Scene&) {
    BuildWorld();
    BuildCanvas();
  });
}

}  // namespace wardkeep
