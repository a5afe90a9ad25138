#pragma once
// Helpers of the render tests: a screen size that is restored afterwards and a main camera.
#include "platform/app/screen.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"

namespace wktest {

class ScreenSize {
 public:
  ScreenSize(int w, int h) : oldW_(platform::Screen::width), oldH_(platform::Screen::height) {
    platform::Screen::SetSize(w, h);
  }
  ~ScreenSize() { platform::Screen::SetSize(oldW_, oldH_); }

 private:
  int oldW_, oldH_;
};

inline platform::Camera* MakeCamera(platform::Vector3 position = {0, 0, -10}, float orthographicSize = 5,
                                    const char* tag = "MainCamera") {
  auto* go = platform::GameObject::Create("Camera");
  go->tag = tag;
  go->transform()->SetPosition(position);
  auto* cam = go->AddComponent<platform::Camera>();
  cam->orthographicSize = orthographicSize;
  return cam;
}

}  // namespace wktest
