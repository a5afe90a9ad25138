/*
 * Fills a function row and runs its own copy of the function when asked.
 */
#include "devtools/panels/actions_function.h"

#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Velmo {

void ActionsFunction::Initialize(const DebugMembers::Function& function, com::Velmo::Tools::CachedReferences* parentObj,
                                 bool dark) {
  function_ = function;
  owner_ = parentObj;
  isDark = dark;
  if (text) text->SetText(function_.name);
  if (background && dark) {
    if (darkSprite)
      background->sprite = darkSprite;
    else
      background->SetColor(darkColor);
  }
}

void ActionsFunction::ExecuteCommand() {
  // The copied callable can outlast the behaviour it came from, so the owner is tested before the
  // call.
  if (owner_ && function_.call) function_.call();
}

}  // namespace Velmo
