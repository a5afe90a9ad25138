/*
 * Reads only the command count and clear colour, keeping no reference to the list.
 */
#include "platform/render/null_renderer.h"

#include "platform/render/draw_list.h"

namespace platform {

void NullRenderer::Render(const DrawList& list, Color clearColor) {
  lastCommandCount_ = static_cast<int>(list.commands.size());
  lastClearColor_ = clearColor;
  ++framesRendered_;
}

}  // namespace platform
