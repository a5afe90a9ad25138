// Cost of the UI per frame on a menu-like canvas: 12 rows in a scroll view, each a horizontal
// group of an icon, a rich-text label and a button; plus a grid of 24 cards.
//   UiFrameIdle: one headless frame (layout change check, button tints) with nothing changing.
//   UiBuildFrame: the UI pass into the DrawList.
//   UiTap: a press and release routed to a button.
// Each reports heap allocations per iteration once warm.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/app/application.h"
#include "platform/app/input.h"
#include "platform/app/screen.h"
#include "platform/core/game_object.h"
#include "platform/render/draw_list.h"
#include "platform/render/render_pipeline.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/layout_rebuilder.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/vertical_layout_group.h"

namespace {

using namespace platform;

// Creates the object with a RectTransform in place of a plain Transform, which is what makes the
// static_cast valid.
RectTransform* Rect(const char* name, Transform* parent, Vector2 size) {
  auto* rt = static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>(name, parent)->transform());
  rt->SetSizeDelta(size);
  return rt;
}

// Each benchmark function builds its own Menu on the stack, so application start, scene building
// and shutdown stay outside the timed loop. The Application is global, so two Menus must not be
// alive at once.
struct Menu {
  Menu() {
    Application::Initialize("Bench");
    Screen::SetSize(450, 1000);
    Canvas* canvas = Canvas::Create("Menu");
    RectTransform* view = Rect("view", canvas->transform(), {1000, 900});
    view->gameObject()->AddComponent<Image>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = Rect("content", view, {1000, 2000});
    scroll->content = content;
    auto* list = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    list->spacing = 10;
    // Rows keep their preferred height: 12 rows of 120 plus 11 gaps of 10 take 1550 of the
    // content's 2000.
    list->childForceExpandHeight = false;
    for (int i = 0; i < 12; ++i) {
      RectTransform* row = Rect("row", content, {1000, 120});
      row->gameObject()->AddComponent<HorizontalLayoutGroup>()->spacing = 8;
      row->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 120;
      Rect("icon", row, {100, 100})->gameObject()->AddComponent<Image>();
      Text* t = Rect("label", row, {600, 100})->gameObject()->AddComponent<Text>();
      // The number differs per row, from 0 in the first to 1100 in the last, and every label
      // carries both a colour and a sprite tag.
      t->text = "Upgrade <color=#FFD700>" + std::to_string(100 * i) + "</color> <sprite=1>";
      RectTransform* b = Rect("button", row, {200, 100});
      b->gameObject()->AddComponent<Image>();
      // Kept in row order, so index 0 is the first row's button. The pointers are not owned and
      // are good only until Shutdown.
      buttons.push_back(b->gameObject()->AddComponent<Button>());
    }
    RectTransform* grid = Rect("grid", canvas->transform(), {1000, 800});
    grid->SetAnchoredPosition({0, -500});
    grid->gameObject()->AddComponent<GridLayoutGroup>()->constraintCount = 6;
    // 24 cards with a constraint of 6 make four full lines.
    for (int i = 0; i < 24; ++i)
      Rect("card", grid, {1, 1})->gameObject()->AddComponent<Image>()->type = Image::Type::Filled;
    // Runs the first frames here so that layout has been applied before a benchmark draws the menu
    // or reads a button's rectangle.
    Application::StepFrames(3, 1.0 / 90);
  }
  ~Menu() { Application::Shutdown(); }
  std::vector<Button*> buttons;
};

void UiFrameIdle(benchmark::State& state) {
  Menu menu;
  // Untimed frames, so that first-use allocations fall before the count is taken.
  for (int i = 0; i < 10; ++i) Application::Step(1.0 / 90);
  size_t before = bench::AllocationCount();
  for (auto _ : state) Application::Step(1.0 / 90);
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) / state.iterations());
}
BENCHMARK(UiFrameIdle)->Unit(benchmark::kMicrosecond);

void UiBuildFrame(benchmark::State& state) {
  Menu menu;
  DrawList list;
  // One untimed pass first; the loop then reuses the same list, and with no Step in between the
  // scene stays unchanged from pass to pass.
  RenderPipeline::BuildFrame(list);
  size_t before = bench::AllocationCount();
  for (auto _ : state) RenderPipeline::BuildFrame(list);
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) / state.iterations());
}
BENCHMARK(UiBuildFrame)->Unit(benchmark::kMicrosecond);

void UiTap(benchmark::State& state) {
  Menu menu;
  // Read once before the loop, which relies on the taps not moving the button.
  Vector2 at = menu.buttons[0]->GetComponent<Image>()->rectTransform()->WorldRect().center();
  size_t before = bench::AllocationCount();
  for (auto _ : state) {
    // Press and release each get their own frame, so one iteration costs two full frames; compare
    // it with twice UiFrameIdle.
    Input::Push(PointerEvent{PointerEvent::Type::Down, at});
    Application::Step(1.0 / 90);
    Input::Push(PointerEvent{PointerEvent::Type::Up, at});
    Application::Step(1.0 / 90);
  }
  // Divided by taps, not frames: 10 allocations over 5 iterations report 2, though 10 frames ran.
  state.counters["allocs/tap"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) / state.iterations());
}
BENCHMARK(UiTap)->Unit(benchmark::kMicrosecond);

}  // namespace
