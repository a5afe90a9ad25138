#include "devtools/console/console_prefab.h"

#include "devtools/console/console.h"
#include "platform/ui/rect_transform.h"

namespace wardkeep {

// STUB
Velmo::Console* BuildConsoleWindow(platform::RectTransform* window) {
  return window->gameObject()->AddComponent<Velmo::Console>();
}

}  // namespace wardkeep
