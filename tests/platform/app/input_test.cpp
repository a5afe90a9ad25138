/*
 * Checks how queued input becomes the state of a frame. Push only queues; Application::Step then
 * publishes the events for one frame, while the pressed state lasts until a release arrives.
 */
#include "platform/app/input.h"

#include <gtest/gtest.h>

#include "platform/app/application.h"
#include "support/test_world.h"

namespace {

using platform::Input;
using platform::PointerEvent;

class InputTest : public wktest::WorldTest {};

TEST_F(InputTest, EventsQueuedBetweenFramesBelongToTheNextFrameOnly) {
  Input::Push(PointerEvent{PointerEvent::Type::Down, {10, 20}});
  EXPECT_TRUE(Input::pointerEvents().empty()) << "queued events must wait for the frame";
  platform::Application::Step(1.0 / 90);
  ASSERT_EQ(Input::pointerEvents().size(), 1u);
  EXPECT_TRUE(Input::pointerPressed());
  EXPECT_EQ(Input::pointerPosition().x, 10);

  platform::Application::Step(1.0 / 90);
  EXPECT_TRUE(Input::pointerEvents().empty());
  EXPECT_TRUE(Input::pointerPressed()) << "a held pointer stays pressed without new events";

  Input::Push(PointerEvent{PointerEvent::Type::Up, {12, 22}});
  // A pointer release and a key press queued together must both be seen in the one frame that
  // follows.
  Input::Push(platform::KeyEvent{'`', true});
  platform::Application::Step(1.0 / 90);
  EXPECT_FALSE(Input::pointerPressed());
  EXPECT_TRUE(Input::GetKeyDown('`'));
  EXPECT_FALSE(Input::GetKeyDown('a'));
}

TEST_F(InputTest, ShutdownDropsPendingInput) {
  Input::Push(PointerEvent{PointerEvent::Type::Down, {1, 1}});
  platform::Application::Step(1.0 / 90);
  // The press has already been delivered here, so starting a new run has to clear the held state
  // as well as the queue.
  platform::Application::Initialize("Next");
  platform::Application::Step(1.0 / 90);
  EXPECT_FALSE(Input::pointerPressed());
  EXPECT_TRUE(Input::pointerEvents().empty());
}

}  // namespace
