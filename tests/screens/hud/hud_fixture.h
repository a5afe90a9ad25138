#pragma once
// The battle HUD's widgets on their own: a HUD canvas at the 1080 x 1920 reference and an
// orthographic camera over a small field, with the widgets built the way the battle builds them.
#include <string>

#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "screens/hud/battle_hud_prefab.h"
#include "support/test_world.h"

namespace wktest {

class HudTest : public WorldTest {
 protected:
  void SetUp() override {
    platform::GameObject* cameraObject = platform::GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform()->SetPosition({0, 6.5f, -10});
    camera = cameraObject->AddComponent<platform::Camera>();
    camera->orthographicSize = 8;
    canvas = platform::Canvas::Create("BattleHUD", 10);
    widgets = wardkeep::BuildBattleHudWidgets(canvas->transform(), camera);
    platform::Audio::Recorder().Clear();
  }

  // How many times the clip was asked for since the fixture was built.
  static int Played(const std::string& clip) {
    int n = 0;
    for (const auto& r : platform::Audio::Recorder().requests) n += r.clipName == clip;
    return n;
  }

  platform::Camera* camera = nullptr;
  platform::Canvas* canvas = nullptr;
  wardkeep::BattleHudWidgets widgets;
};

}  // namespace wktest
