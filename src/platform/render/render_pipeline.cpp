#include "platform/render/render_pipeline.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/renderer.h"
#include "platform/render/world_renderer.h"

namespace platform {
namespace {

struct Entry {
  int order;
  int token;
  // Shared so that a pass that adds or removes passes does not free the one being called.
  std::shared_ptr<RenderPipeline::Pass> pass;
};

struct State {
  std::vector<Entry> passes;
  int nextToken = 1;
  DrawList frame;
};

int Insert(State& s, int order, RenderPipeline::Pass pass) {
  int token = s.nextToken++;
  Entry e{order, token, std::make_shared<RenderPipeline::Pass>(std::move(pass))};
  // After every pass of the same order: ties run in the order they were added.
  auto at =
      std::upper_bound(s.passes.begin(), s.passes.end(), order, [](int o, const Entry& x) { return o < x.order; });
  s.passes.insert(at, std::move(e));
  return token;
}

State& Get() {
  static State* state = [] {
    auto* s = new State();
    Insert(*s, 0, [](DrawList& list) { WorldRenderer::DrawWorld(list); });
    return s;
  }();
  return *state;
}

}  // namespace

int RenderPipeline::AddPass(int order, Pass pass) { return Insert(Get(), order, std::move(pass)); }

void RenderPipeline::RemovePass(int token) {
  std::erase_if(Get().passes, [token](const Entry& e) { return e.token == token; });
}

void RenderPipeline::BuildFrame(DrawList& list) {
  State& s = Get();
  list.Clear();
  // The list is sorted by (order, token); after each pass continue at the first entry after it, so
  // passes may add or remove passes while the frame is built.
  size_t i = 0;
  while (i < s.passes.size()) {
    const int order = s.passes[i].order, token = s.passes[i].token;
    std::shared_ptr<Pass> pass = s.passes[i].pass;
    (*pass)(list);
    i = static_cast<size_t>(
        std::find_if(s.passes.begin(), s.passes.end(),
                     [&](const Entry& e) { return e.order > order || (e.order == order && e.token > token); }) -
        s.passes.begin());
  }
}

void RenderPipeline::RenderFrame() {
  State& s = Get();
  BuildFrame(s.frame);
  Camera* camera = Camera::main();
  Renderer::Current().Render(s.frame, camera ? camera->backgroundColor : Color::black());
}

const DrawList& RenderPipeline::lastFrame() { return Get().frame; }

}  // namespace platform
