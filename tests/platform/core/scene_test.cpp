// Scene loading, the persistent set and finding objects.
#include <gtest/gtest.h>

#include "platform/app/application.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/storage/prefs.h"
#include "support/test_world.h"

using namespace platform;

namespace {

struct Marker : Behaviour {
  int value = 0;
};

class SceneTest : public wktest::WorldTest {
 protected:
  void SetUp() override {
    // Registering only stores the function. It runs when the scene is loaded and fills it by
    // creating objects.
    SceneManager::RegisterScene("A", [](Scene&) { GameObject::Create("inA")->AddComponent<Marker>()->value = 1; });
    SceneManager::RegisterScene("B", [](Scene&) { GameObject::Create("inB")->AddComponent<Marker>()->value = 2; });
  }
};

TEST_F(SceneTest, LoadReplacesSceneObjectsButKeepsThePersistentSet) {
  // Outside a frame the load is done when the call returns, which is why inA can be looked up a
  // few lines below.
  SceneManager::LoadScene("A");
  GameObject* keeper = GameObject::Create("keeper");
  keeper->AddComponent<Marker>()->value = 9;
  GameObject* child = GameObject::Create("child", keeper->transform());
  // The whole tree moves with its root, so keeper survives the next load along with child.
  SceneManager::DontDestroyOnLoad(child);  // moves its root
  Ref<GameObject> inA(SceneManager::Find("inA"));
  ASSERT_TRUE(inA);
  std::vector<std::string> loaded;
  // Subscribed after A was loaded, so the list holds B alone.
  auto token = SceneManager::sceneLoaded.Subscribe([&](Scene& s, LoadSceneMode) { loaded.push_back(s.name()); });
  SceneManager::LoadScene("B");
  EXPECT_FALSE(inA);
  EXPECT_NE(SceneManager::Find("keeper"), nullptr);
  EXPECT_NE(SceneManager::Find("child"), nullptr);
  EXPECT_NE(SceneManager::Find("inB"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "B");
  EXPECT_EQ(loaded, std::vector<std::string>{"B"});
  // The event is static and outlives the test; a handler left behind would write to the local
  // vector after it is gone.
  SceneManager::sceneLoaded.Unsubscribe(token);
}

TEST_F(SceneTest, LoadInsideAFrameHappensAtItsEnd) {
  struct Loader : Behaviour {
    void Update() override {
      // Inside a frame this only records the request. The loader therefore still exists when the
      // next line sets its flag, and it is gone once the frame has ended.
      if (!done) SceneManager::LoadScene("B");
      done = true;
    }
    bool done = false;
  };
  GameObject::Create("loader")->AddComponent<Loader>();
  world.StepFrame();  // Start + Update: asks for B
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "B");
  EXPECT_EQ(SceneManager::Find("loader"), nullptr);
}

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  auto op = SceneManager::LoadSceneAsync("A");
  // Set before the first frame, since the load could otherwise activate while the frames are
  // stepped. Progress goes from 0 to 0.9, waits there, and reaches 1 only with activation.
  op->allowSceneActivation = false;
  EXPECT_FLOAT_EQ(op->progress, 0.0f);
  world.StepFrames(5);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(SceneManager::Find("inA"), nullptr);
  bool completed = false;
  op->completed.Subscribe([&](AsyncOperation&) { completed = true; });
  // Giving permission does not activate the scene by itself; the next frame does, and it also
  // raises completed.
  op->allowSceneActivation = true;
  world.StepFrame();
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_TRUE(completed);
  EXPECT_NE(SceneManager::Find("inA"), nullptr);
}

TEST_F(SceneTest, UnknownSceneIsAnErrorNotACrash) {
  wktest::LogCapture log;
  // The failed load reports the name it was given and leaves the active scene in place.
  SceneManager::LoadScene("Nowhere");
  EXPECT_TRUE(log.ContainsError("Nowhere"));
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "TestScene");
}

TEST_F(SceneTest, FindObjectsOfTypeWithAndWithoutInactive) {
  GameObject* a = GameObject::Create("a");
  a->AddComponent<Marker>();
  GameObject* b = GameObject::Create("b");
  b->AddComponent<Marker>();
  b->SetActive(false);
  GameObject* c = GameObject::Create("c");
  SceneManager::DontDestroyOnLoad(c);
  c->AddComponent<Marker>();
  // Finds a and the persistent c but not the inactive b; passing true adds b. Once a is marked for
  // destruction, only c is left.
  EXPECT_EQ(SceneManager::FindObjectsOfType<Marker>().size(), 2u);
  EXPECT_EQ(SceneManager::FindObjectsOfType<Marker>(true).size(), 3u);
  Destroy(a);
  EXPECT_EQ(SceneManager::FindObjectsOfType<Marker>().size(), 1u) << "destroy-pending objects are not found";
}

TEST_F(SceneTest, SceneLoadSavesPrefs) {
  wktest::TempDir dir;
  Prefs::OpenFile(dir.File("prefs.sqlite"));
  // Leaves a change that is not yet written, so that the load has something to save.
  Prefs::SetInt("k", 5);
  ASSERT_TRUE(Prefs::IsDirty());
  SceneManager::LoadScene("A");
  EXPECT_FALSE(Prefs::IsDirty());
  // Prefs is static state, so it must let go of the file before dir goes out of scope.
  Prefs::OpenInMemory();
}

}  // namespace
