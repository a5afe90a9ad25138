// What the player sees when the time servers connect and never answer: the loading screen's
// window and the `clock` command both name the time-out.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/clock_command.h"
#include "content/content_database.h"
#include "platform/app/online_services.h"
#include "platform/core/scene.h"
#include "platform/net/http.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "progression/world_time_api.h"
#include "screens/initializer.h"
#include "screens/loading_scene.h"
#include "screens/menu_scene.h"
#include "support/test_http_server.h"
#include "support/test_world.h"

namespace wktest {
namespace {

using platform::SceneManager;

// Points the game's clock at a local server that accepts a request and never answers. The content,
// the time-out and the scene registry are static, so what SetUp changes there would reach later
// tests if TearDown did not set it again.
class ClockFaultTest : public WorldTest {
 protected:
  void SetUp() override {
    server.SetReply("/hang", TestHttpServer::HangReply());
    auto content = std::make_unique<ContentDatabase>();
    content->settings.timeServers = {server.Url("/hang")};
    ContentDatabase::SetInstance(std::move(content));
    WorldTimeAPI::offline = false;
    // Short, so that a hanging request costs little test time. The expected messages below contain
    // this number, so they change with it.
    platform::Http::timeoutSeconds = 0.3;
    // An empty builder is enough, because the tests look only at the active scene's name and not
    // at the menu itself.
    SceneManager::RegisterScene("MenuScene", [](platform::Scene&) {});
  }
  void TearDown() override {
    platform::Http::timeoutSeconds = 10.0;
    platform::OnlineServices::Reset();
    // Registers the real builder under the same name again, in place of the empty one.
    SceneManager::RegisterScene("MenuScene", [](platform::Scene&) { wardkeep::BuildMenuScene(); });
    ContentDatabase::SetInstance(nullptr);
  }

  TestHttpServer server;
};

TEST_F(ClockFaultTest, TheLoadingScreenSaysTheServerDidNotAnswerInTime) {
  LogCapture log;
  wardkeep::BuildLoadingScene();
  Initializer* init = SceneManager::FindObjectOfType<Initializer>(true);
  ASSERT_NE(init, nullptr);
  // The loop and the checks below go through these pointers, so a null one has to end the test
  // here.
  ASSERT_NE(init->failureText, nullptr);
  // The bar's two seconds, then the clock's attempt, which ends by its time-out.
  for (int i = 0; i < 600 && !init->failedWindow->activeSelf(); ++i) {
    // The transfer needs real time to reach its time-out, which stepping frames alone may not give
    // it. The limit of 600 frames ends the loop if the window never opens.
    platform::Http::WaitForTransfers(5);
    world.StepFrame();
  }
  ASSERT_TRUE(init->failedWindow->activeSelf()) << "the attempt must end with the window, not wait forever";
  EXPECT_EQ(init->failureText->text,
            "The time server did not answer within 0.3 s.\nCheck your connection and try again.");
  // The log names the server's address for whoever looks into the fault, while the text for the
  // player leaves it out.
  EXPECT_TRUE(log.AnyErrorContains(server.Url("/hang"), "timed out after 0.3 s"))
      << ::testing::PrintToString(log.Errors());
  EXPECT_NE(SceneManager::GetActiveScene().name(), "MenuScene");

  // The game goes on: once a server answers, the retry lets the menu in.
  server.SetReply("/hang", TestHttpServer::DateReply("Sun, 20 Dec 2026 03:38:31 GMT"));
  // The reply was changed before this press because the retry asks the same address again; the
  // other way round it could hang once more.
  init->retryButton->Press();
  for (int i = 0; i < 600 && SceneManager::GetActiveScene().name() != "MenuScene"; ++i) {
    platform::Http::WaitForTransfers(5);
    world.StepFrame();
  }
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "MenuScene");
}

TEST_F(ClockFaultTest, TheClockCommandNamesEachServerAndItsTimeOut) {
  server.SetReply("/hang2", TestHttpServer::HangReply());
  std::ostringstream out, err;
  // Here the time-out is passed in as an argument. Comparing the whole error text also fixes the
  // order: one line for each server as listed, then the summary.
  EXPECT_EQ(wardkeep::RunClockCheck(out, err, {server.Url("/hang"), server.Url("/hang2")}, 0.3), 1);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "clock: " + server.Url("/hang") + ": timed out after 0.3 s (no answer)\n" +
                           "clock: " + server.Url("/hang2") + ": timed out after 0.3 s (no answer)\n" +
                           "clock: no time server answered within 0.3 s\n");
}

}  // namespace
}  // namespace wktest
