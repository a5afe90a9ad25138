// STUB: replaced by the menu shell builders.
#include "screens/menu/menu_shell_prefab.h"

namespace wardkeep {
BottomBar* BuildBottomBar(platform::Transform*, const std::vector<BottomBarButtonSpec>&,
                          const std::vector<platform::GameObject*>&) {
  return nullptr;
}
Settings* BuildSettingsCanvas() { return nullptr; }
VersionText* AddVersionText(platform::RectTransform*, float) { return nullptr; }
}  // namespace wardkeep
