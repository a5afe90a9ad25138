/*
 * Builds the loading screen in code and wires it to the Initializer that runs it. Drawn pieces go
 * onto the canvas root, while the bar, the failure window with its reason line and the retry
 * button are also handed to the Initializer as raw pointers, through which it moves and shows them
 * later. Registration only stores a builder, which calls BuildLoadingScene when the scene is made.
 * The build has a fixed order: clock, inactive Initializer, its fields, its activation, then the
 * click sounds.
 */
#include "screens/loading_scene.h"

#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/effects/button_clicks.h"
#include "screens/initializer.h"
#include "screens/menu/menu_shell_prefab.h"
#include "screens/menu/version_text.h"
#include "screens/palette.h"
#include "screens/ui_build.h"

namespace wardkeep {
namespace {

using namespace platform;

constexpr Color kSkyColor{0.13f, 0.16f, 0.27f, 1};
constexpr Color kSkyFallback{0.20f, 0.27f, 0.43f, 1};
constexpr Color kTitleColor{1.00f, 0.93f, 0.72f, 1};
constexpr Color kRibbonFallback{0.78f, 0.22f, 0.18f, 1};
constexpr Color kCastleFallback{0.55f, 0.55f, 0.62f, 1};
constexpr Color kFrameColor = wardkeep::palette::Night(0.9f);
constexpr Color kFillColor{0.98f, 0.77f, 0.26f, 1};
constexpr Color kCaptionColor = wardkeep::palette::cream;
constexpr Color kDim{0.02f, 0.02f, 0.06f, 0.7f};
constexpr Color kPanelColor = wardkeep::palette::Panel(0.97f);
constexpr Color kWindowTitleColor = wardkeep::palette::gold;
constexpr Color kRetryColor{0.39f, 0.83f, 0.13f, 1};
constexpr Color kSignalFallback{0.92f, 0.35f, 0.30f, 1};

// Also the default reason: the Initializer takes this line as built and falls back on it when a
// failure brings no text of its own.
constexpr const char* kFailureText = "Could not reach the time server.\nCheck your connection and try again.";

// The bar: a frame with the filled image inside it, filling from the left.
Image* AddLoadingBar(Transform* root) {
  RectTransform* frame = AddRect("LoadingBar", root, {540, 1500}, {760, 72});
  AddArtImage(frame, "loading/bar_frame", kFrameColor);
  // The fill is smaller than the frame's 760 x 72, which leaves a border of 18 units at each side
  // and 16 above and below.
  RectTransform* fillRect = AddChildRect("Fill", frame, {0, 0}, {724, 40});
  Image* fill = AddArtImage(fillRect, "loading/bar_fill", kFillColor);
  // Progress is shown by the fill amount, from 0 to 1, and not by the rect's width, so the art is
  // cut off rather than squeezed.
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  fill->fillOrigin = 0;
  fill->SetFillAmount(0);
  AddText(AddRect("Caption", root, {540, 1575}, {600, 60}), "Loading...", 40, kCaptionColor, true);
  return fill;
}

// The failure window: a dim that takes the pointer, a panel with the reason and a retry button.
GameObject* AddFailedWindow(Transform* root, Initializer* initializer) {
  // Returned still switched on, since the Initializer's Awake does the hiding; it has to be in
  // failedWindow before that runs.
  RectTransform* window = AddStretchedRect("FailedWindow", root);
  Image* dim = AddImage(window, Sprite::White(), kDim);
  dim->raycastTarget = true;
  RectTransform* panel = AddRect("Panel", window, {540, 940}, {880, 720});
  AddArtImage(panel, "revive/panel", kPanelColor);
  AddText(AddChildRect("Title", panel, {0, 255}, {780, 110}), "No connection", 84, kWindowTitleColor, true);
  AddArtImage(AddChildRect("Icon", panel, {0, 105}, {150, 150}), "loading/no_signal", kSignalFallback);
  Text* reason = AddText(AddChildRect("Text", panel, {0, -55}, {820, 150}), kFailureText, 42, kCaptionColor);
  reason->alignment = TextAnchor::MiddleCenter;
  initializer->failureText = reason;
  RectTransform* retry = AddChildRect("RetryButton", panel, {0, -240}, {440, 130});
  initializer->retryButton = AddArtButton(retry, "options/button", kRetryColor, kRetryColor);
  AddText(AddStretchedRect("Label", retry), "Retry", 60, {0.14f, 0.11f, 0.17f, 1}, true);
  initializer->retryButton->onClick.AddListener([initializer] { initializer->OnRetryButton(); });
  return window->gameObject();
}

}  // namespace

void BuildLoadingScene() {
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->transform()->SetPosition({0, 0, -10});
  cameraObject->AddComponent<Camera>()->backgroundColor = kSkyColor;

  Canvas* canvas = Canvas::Create("Loading", 0);
  Transform* root = canvas->transform();
  // Centred on {540, 960}, the 1260 x 2240 picture reaches 90 units past a 1080 x 1920 area at the
  // left and right and 160 past it at the top and bottom.
  AddArtImage(AddRect("Background", root, {540, 960}, {1260, 2240}), "loading/background", kSkyFallback);

  RectTransform* ribbon = AddRect("Title", root, {540, 420}, {900, 240});
  AddArtImage(ribbon, "cardscreen/title_ribbon", kRibbonFallback);
  AddText(AddChildRect("Text", ribbon, {0, 6}, {680, 150}), "Wardkeep", 112, kTitleColor, true);

  RectTransform* castle = AddRect("Castle", root, {540, 1010}, {560, 560});
  AddArtImage(castle, "castle/size_1", kCastleFallback)->preserveAspect = true;

  AddVersionText(AddRect("Version", root, {935, 1880}, {260, 56}), 34)->GetComponent<Text>()->alignment =
      TextAnchor::MiddleRight;

  // The clock first: the initializer waits on it, and it outlives this scene.
  Initializer::EnsureClock();

  // Wired while inactive: Awake hides the window, the first enable starts the services.
  GameObject* holder = GameObject::Create("Initializer");
  holder->SetActive(false);
  auto* initializer = holder->AddComponent<Initializer>();
  // The bar comes before the window, because later siblings are drawn on top and the window's dim
  // has to cover the bar.
  initializer->loadingBar = AddLoadingBar(root);
  initializer->failedWindow = AddFailedWindow(root, initializer);
  holder->SetActive(true);

  // Last: the click sound goes on every button built above.
  GameObject::Create("ButtonClicks")->AddComponent<ButtonClicks>();
}

void RegisterLoadingScene() {
  // A second call leaves the first builder in place, so callers need not keep track of whether the
  // scene is registered.
  if (SceneManager::HasScene(kLoadingSceneName)) return;
  SceneManager::RegisterScene(kLoadingSceneName, [](Scene&) { BuildLoadingScene(); });
}

}  // namespace wardkeep
