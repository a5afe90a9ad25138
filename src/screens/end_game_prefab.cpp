#include "screens/end_game_prefab.h"

#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens/end_game_canvas.h"
#include "screens/ui_build.h"

namespace wardkeep {
namespace {

using namespace platform;

constexpr Color kPanelColor{0.05f, 0.06f, 0.10f, 0.80f};
constexpr Color kTitleColor{1.00f, 0.83f, 0.30f, 1};

Image* AddHudImage(RectTransform* rt, const char* art, Color fallback, Color artTint = Color::white()) {
  return AddArtImage(rt, std::string("hud/") + art, fallback, artTint);
}

}  // namespace

// The end screen's template: a dimmed screen with the outcome's header, the battle's name and a
// button that goes on. The header and name are filled in by EndGameCanvas::Show.
Prefab EndGameCanvasPrefab() {
  return Prefab("EndGameCanvas", [](Transform*) {
    Canvas* canvas = Canvas::Create("EndGameCanvas", 50);
    Transform* root = canvas->transform();
    auto* screen = canvas->gameObject()->AddComponent<EndGameCanvas>();
    AddImage(AddStretchedRect("Dim", root), Sprite::White(), {0, 0, 0, 0.6f})->raycastTarget = true;
    RectTransform* panel = AddRect("Panel", root, {540, 900}, {860, 620});
    AddHudImage(panel, "panel", kPanelColor);
    struct Header {
      const char* name;
      const char* title;
      Color color;
    };
    for (const Header& h :
         {Header{"TopVictory", "Victory!", kTitleColor}, Header{"TopDefeat", "Defeat", {1, 0.42f, 0.38f, 1}}}) {
      RectTransform* top = AddChildRect(h.name, panel, {0, 170}, {800, 140});
      AddText(top, h.title, 110, h.color, true);
      Text* info = AddText(AddChildRect("Info", top, {0, -130}, {800, 80}), "", 54);
      top->gameObject()->SetActive(false);
      if (h.title[0] == 'V') {
        screen->topVictory = top->gameObject();
        screen->infoTextVictory = info;
      } else {
        screen->topDefeat = top->gameObject();
        screen->infoTextDefeat = info;
      }
    }
    RectTransform* button = AddChildRect("ContinueButton", panel, {0, -190}, {460, 130});
    Image* face = AddHudImage(button, "bar_fill", kTitleColor, kTitleColor);
    face->raycastTarget = true;
    screen->menuBtn = button->gameObject()->AddComponent<Button>();
    screen->menuBtn->targetGraphic = Ref<Graphic>(face);
    AddText(AddStretchedRect("Label", button), "Continue", 64, {0.24f, 0.14f, 0.05f, 1}, true);
    return canvas->gameObject();
  });
}

}  // namespace wardkeep
