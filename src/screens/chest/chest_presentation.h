#pragma once
// ChestPresentation: the parts every full-screen presentation shares (the chest, the new-tower and
// the new-passive presentations): its own canvas above the menu with a dim that takes every touch,
// turning golden rays, a title ribbon, the stage with its glow, model and sparkles, a layer for
// what gets revealed, the "Tap to open!" hint with one pip per tap, the white flash, the
// tap-to-continue prompt and the three effects wired to those parts. Any press on the
// presentation reaches its ChestClickTrigger.
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace platform {
class Canvas;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace platform
class ChestClickTrigger;
class ChestFeedback;

namespace wardkeep {

// Above the menu (0), its settings (55), quick shops (58) and options (60); below the scene
// transition (100).
inline constexpr int kPresentationSortingOrder = 70;
// Taps that open a presentation; the last of them opens it.
inline constexpr int kTapsToOpen = 5;

struct ChestPresentation {
  platform::Canvas* canvas = nullptr;  // its object is the root; built inactive
  platform::GameObject* root = nullptr;
  platform::CanvasGroup* group = nullptr;
  ChestClickTrigger* clickTrigger = nullptr;
  platform::RectTransform* rays = nullptr;
  platform::RectTransform* stage = nullptr;  // where the model stands
  platform::Image* glow = nullptr;
  platform::RectTransform* model = nullptr;  // centred on the stage; the caller adds its picture
  std::vector<platform::RectTransform*> sparkles;
  platform::RectTransform* content = nullptr;  // full screen, above the stage: what is revealed
  platform::Text* title = nullptr;
  platform::GameObject* tapHint = nullptr;
  std::vector<platform::Image*> tapPips;
  platform::Image* flash = nullptr;
  platform::GameObject* tapToContinue = nullptr;
  platform::Text* tapToContinueTxt = nullptr;
  ChestFeedback* appearFeedback = nullptr;
  ChestFeedback* clickFeedback = nullptr;
  ChestFeedback* openFeedback = nullptr;
};

// Builds the shared parts on a new canvas `name` (inactive: the caller adds its behaviour and
// content, then activates it). The stage is centred at `stageCentre` (reference place, y down);
// the model is `modelSize` large; on open the stage settles `openOffset` (y up) away at
// `openScale`.
ChestPresentation BuildChestPresentation(const std::string& name, const std::string& titleText,
                                         platform::Vector2 stageCentre, platform::Vector2 modelSize,
                                         platform::Vector2 openOffset, float openScale);

// Puts the closed picture `spriteName` (AddArtImage's, its aspect kept) on the model; the open
// effect works on it.
platform::Image* AddModelPicture(const ChestPresentation& parts, const std::string& spriteName,
                                 platform::Color fallback);

// Lights the first `taps` pips; from kTapsToOpen on the hint goes away.
void ShowTapProgress(const std::vector<platform::Image*>& pips, platform::GameObject* hint, int taps);

// Hides the tap-to-continue prompt with its text transparent white.
void HideTapToContinue(platform::GameObject* prompt, platform::Text* text);
// Shows it and fades its text to opaque white over 0.2 s, then keeps it breathing.
void ShowTapToContinue(platform::GameObject* prompt, platform::Text* text);

}  // namespace wardkeep
