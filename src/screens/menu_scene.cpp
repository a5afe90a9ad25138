#include "screens/menu_scene.h"

#include "platform/core/scene.h"

namespace wardkeep {
// STUB: the end-screen work builds the stand-in menu.
void RegisterMenuScene() {
  if (platform::SceneManager::HasScene(kMenuSceneName)) return;
  platform::SceneManager::RegisterScene(kMenuSceneName, [](platform::Scene&) {});
}
}  // namespace wardkeep
