// The behaviour lifecycle: call order, deferred destruction, loops that change while they run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/player_loop.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "support/test_world.h"

using namespace platform;

namespace {

// Shared by all recorders, so that entries from different objects show their order relative to
// each other. It outlives each test, which is why SetUp clears it.
std::vector<std::string> g_calls;

// Adds one entry per lifecycle call, made of the id and the method, such as "a.Start". Comparing
// the whole list checks which calls came, how often and in what order.
class Recorder : public Behaviour {
 public:
  explicit Recorder(std::string id) : id_(std::move(id)) {}
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void Update() override {
    Log("Update");
    // Runs after the entry is logged, so whatever the hook triggers appears behind this Update.
    // Calling an empty std::function would throw, hence the check.
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Log("LateUpdate"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }
  std::function<void(Recorder&)> onUpdate;

 private:
  void Log(const char* what) { g_calls.push_back(id_ + "." + what); }
  std::string id_;
};

class LifecycleTest : public wktest::WorldTest {
 protected:
  void SetUp() override { g_calls.clear(); }
};

TEST_F(LifecycleTest, CallOrderFromCreationToDestruction) {
  GameObject* go = GameObject::Create("a");
  go->AddComponent<Recorder>("a");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  // Start comes once, ahead of the first Update: frame one adds three entries and frame two adds
  // only Update and LateUpdate.
  world.StepFrames(2);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                                               "a.Update", "a.LateUpdate"}));
  g_calls.clear();
  Destroy(go);
  EXPECT_TRUE(g_calls.empty()) << "destruction is deferred to the end of the frame";
  world.StepFrame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}))
      << "a destroy-pending object is skipped by the loops of its last frame";
}

TEST_F(LifecycleTest, ParentsEnableFirstChildrenDisableAndDestroyFirst) {
  GameObject* parent = GameObject::Create("p");
  // Switched off before anything is attached, so that both recorders are added asleep and their
  // Awake is put off until the activation below.
  parent->SetActive(false);
  GameObject* child = GameObject::Create("c", parent->transform());
  parent->AddComponent<Recorder>("p");
  child->AddComponent<Recorder>("c");
  EXPECT_TRUE(g_calls.empty()) << "inactive objects do not wake";
  // Activation goes down the tree one object at a time: p gets both Awake and OnEnable before c
  // gets its Awake.
  parent->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
  g_calls.clear();
  parent->SetActive(false);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable", "p.OnDisable"}));
  parent->SetActive(true);
  g_calls.clear();
  // Destruction takes two passes over the tree, both child first: every OnDisable comes before the
  // first OnDestroy, rather than each object finishing on its own.
  Destroy(parent);
  world.StepFrame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable", "p.OnDisable", "c.OnDestroy", "p.OnDestroy"}));
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoUpdateAndStartWaitsForEnable) {
  GameObject* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>("a");
  // Disabled before its first frame, so Start is still owed after three frames without a call.
  r->SetEnabled(false);
  world.StepFrames(3);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable"}));
  g_calls.clear();
  // Awake is not repeated. The Start still owed runs in the next frame, ahead of the first Update.
  r->SetEnabled(true);
  world.StepFrame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectsCreatedDuringUpdateJoinNextFrame) {
  GameObject* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>("a");
  // Uses up a frame so that a's own Start is out of the way before the lists are compared.
  world.StepFrame();
  // Works once: it clears the hook, or the next frame would create another b.
  r->onUpdate = [](Recorder& self) {
    self.onUpdate = nullptr;
    GameObject::Create("b")->AddComponent<Recorder>("b");
  };
  g_calls.clear();
  world.StepFrame();
  // b wakes inside AddComponent, yet it gets no LateUpdate in this frame even though that phase
  // had not begun when it was created.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate"}));
  g_calls.clear();
  world.StepFrame();
  // A frame runs phase by phase over all objects, so b.Start comes before a.Update, although a is
  // the older object.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyDuringUpdateSkipsTheRestOfTheFrameAndFreesAtItsEnd) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  auto* ra = a->AddComponent<Recorder>("a");
  b->AddComponent<Recorder>("b");
  world.StepFrame();
  Ref<GameObject> refB(b);
  ra->onUpdate = [b](Recorder& self) {
    self.onUpdate = nullptr;
    Destroy(b);
  };
  g_calls.clear();
  world.StepFrame();
  // a was created first and updates first. Marking b at that point costs it both its Update and
  // its LateUpdate, while its two closing calls come after a.LateUpdate.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Update", "a.LateUpdate", "b.OnDisable", "b.OnDestroy"}));
  EXPECT_FALSE(refB) << "a Ref turns false once its target is freed";
  // Only a's recorder is left in the list; the freed one has been taken out.
  EXPECT_EQ(PlayerLoop::Count(PlayerLoop::UpdateList), 1u);
}

TEST_F(LifecycleTest, RefStaysTrueUntilEndOfFrameAndAfterDeactivation) {
  GameObject* go = GameObject::Create("x");
  Ref<GameObject> ref(go);
  // A Ref follows whether the object exists, not whether it is active.
  go->SetActive(false);
  EXPECT_TRUE(ref);
  Destroy(go);
  EXPECT_TRUE(ref) << "still there until the end of the frame";
  EXPECT_TRUE(go->IsDestroyPending());
  world.StepFrame();
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.Get(), nullptr);
  GameObject* other = GameObject::Create("y");
  EXPECT_FALSE(ref) << "a reused slot does not revive an old Ref";
  EXPECT_TRUE(Ref<GameObject>(other));
}

TEST_F(LifecycleTest, ParentAndChildDestroyedInOneFrameAndADestroyFromOnDestroy) {
  // Logs its owner's name and then asks for the destruction of another object while the flush is
  // running. The owner and its name must therefore still be readable inside OnDestroy.
  struct Chain : Behaviour {
    GameObject* next = nullptr;
    void OnDestroy() override {
      g_calls.push_back(gameObject()->name + ".OnDestroy");
      if (next) Destroy(next);
    }
  };
  GameObject* p = GameObject::Create("p");
  GameObject* c = GameObject::Create("c", p->transform());
  GameObject* other = GameObject::Create("other");
  p->AddComponent<Chain>()->next = other;
  c->AddComponent<Chain>();
  other->AddComponent<Chain>();
  Ref<GameObject> refOther(other);
  // The flush can reach c twice, through its own request and through its parent's, but c.OnDestroy
  // may appear only once.
  Destroy(c);
  Destroy(p);
  world.StepFrame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDestroy", "p.OnDestroy", "other.OnDestroy"}));
  EXPECT_FALSE(refOther) << "destroyed from OnDestroy: freed in the same flush";
  EXPECT_TRUE(SceneManager::GetActiveScene().objects().empty());
}

TEST_F(LifecycleTest, DestroyingAComponentOnlyRemovesIt) {
  GameObject* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>("a");
  world.StepFrame();
  g_calls.clear();
  // Takes the same deferred path as an object, with OnDisable before OnDestroy, but the owner
  // stays alive and is not marked.
  Destroy(r);
  world.StepFrame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_FALSE(go->IsDestroyPending());
}

TEST_F(LifecycleTest, DelayedDestroyWaitsGameTime) {
  GameObject* go = GameObject::Create("a");
  Ref<GameObject> ref(go);
  Destroy(go, 0.5f);
  // 0.4 s is short of the 0.5 s delay; the next step brings the total to 0.6 s and passes it.
  world.Step(0.4);
  EXPECT_TRUE(ref);
  world.Step(0.2);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ReparentingUnderInactiveParentDisables) {
  GameObject* p = GameObject::Create("p");
  p->SetActive(false);
  GameObject* c = GameObject::Create("c");
  c->AddComponent<Recorder>("c");
  g_calls.clear();
  // The OnDisable call comes from within SetParent, with no frame in between. Only the state
  // inherited from the parent changes; c's own active flag stays true.
  c->transform()->SetParent(p->transform());
  EXPECT_FALSE(c->activeInHierarchy());
  EXPECT_TRUE(c->activeSelf());
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(LifecycleTest, FixedUpdateOnlyWhileGameTimeRuns) {
  struct Fixed : Behaviour {
    int count = 0;
    void FixedUpdate() override { ++count; }
  };
  auto* f = GameObject::Create("f")->AddComponent<Fixed>();
  Time::fixedDeltaTime = 0.02f;
  world.step = 0.01;
  world.StepFrames(1);  // Start frame
  // Ten frames of 0.01 s make 0.1 s of game time, which is five fixed steps of 0.02 s. The bounds
  // of 4 and 6 leave room for rounding and for time carried over from the first frame.
  world.StepFrames(10);
  EXPECT_GE(f->count, 4);
  EXPECT_LE(f->count, 6);
  int before = f->count;
  // With the scale at zero, frames still run but game time stands still, so no fixed step comes
  // due.
  Time::timeScale = 0;
  world.StepFrames(10);
  EXPECT_EQ(f->count, before);
}

TEST_F(LifecycleTest, GetComponentFamily) {
  struct A : Behaviour {};
  struct B : Behaviour {};
  GameObject* root = GameObject::Create("root");
  GameObject* kid = GameObject::Create("kid", root->transform());
  GameObject* off = GameObject::Create("off", root->transform());
  off->SetActive(false);
  auto* a = kid->AddComponent<A>();
  auto* b = off->AddComponent<B>();
  EXPECT_EQ(root->GetComponentInChildren<A>(), a);
  // The search skips inactive objects unless true is passed, so b is found only by the second
  // call.
  EXPECT_EQ(root->GetComponentInChildren<B>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<B>(true), b);
  // The search upwards begins with the component's own object, so it returns kid's transform and
  // not root's.
  EXPECT_EQ(a->GetComponentInParent<Transform>(), kid->transform());
  EXPECT_EQ(root->transform()->Find("off"), off->transform());
  // Transforms do not count as Behaviours: of everything on the three objects, only a and b
  // remain.
  EXPECT_EQ(root->GetComponentsInChildren<Behaviour>(true).size(), 2u);
}

}  // namespace
