/*
 * Tests an object pool that builds objects on demand, hands back the most recently released one
 * first and keeps a limited number. The fixture supplies a prefab that counts how many objects it
 * builds, and the pooled type counts its get and release hooks. Together these counters tell reuse
 * from new construction and show that a release is handled once.
 */
#include "toolkit/velmo_object_pooler.h"

#include <gtest/gtest.h>

#include "support/test_world.h"

using namespace platform;
using namespace com::Velmo::Tools;

namespace {

// The hooks only count, so a test can see how often the pool called them.
struct Pickup : VelmoObjectPooler<Pickup>::PooledObject {
  int gets = 0, releases = 0;
  void GotFromPool() override { ++gets; }
  void ReleasedToPool() override { ++releases; }
};

class PoolTest : public wktest::WorldTest {
 protected:
  void SetUp() override {
    pool.pooledObjectPrefab = Prefab("Pickup", [this](Transform* parent) {
      ++built;
      GameObject* go = GameObject::Create("Pickup", parent);
      go->AddComponent<Pickup>();
      return go;
    });
    pool.Initialize();
  }
  VelmoObjectPooler<Pickup> pool;
  int built = 0;
};

TEST_F(PoolTest, GetReleaseGetReturnsTheLastReleasedObject) {
  EXPECT_EQ(built, 0) << "nothing is made in advance";
  Pickup* a = pool.Get();
  Pickup* b = pool.Get();
  EXPECT_EQ(a->objectPool, &pool);
  pool.Release(a);
  pool.Release(b);
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_TRUE(a->inPool);
  EXPECT_EQ(pool.Get(), b) << "last in, first out";
  EXPECT_EQ(pool.Get(), a);
  // Four Gets needed only two builds, as the last two were served from the pool.
  EXPECT_EQ(built, 2);
  EXPECT_TRUE(a->gameObject()->activeSelf());
  EXPECT_FALSE(a->inPool);
  EXPECT_EQ(a->gets, 2);
  EXPECT_EQ(a->releases, 1);
}

TEST_F(PoolTest, ReleasingPastMaxPoolSizeDestroysTheExtra) {
  std::vector<Pickup*> out;
  for (int i = 0; i < 21; ++i) out.push_back(pool.Get());
  for (Pickup* p : out) pool.Release(p);
  // The first 20 releases fill the pool, so the 21st object has no place left.
  EXPECT_EQ(pool.CountInactive(), 20);
  // Taken before the frame step, while the objects can still be reached; a Ref turns false once
  // its object is destroyed.
  Ref<GameObject> last(out.back()->gameObject());
  Ref<GameObject> first(out.front()->gameObject());
  world.StepFrame();
  EXPECT_FALSE(last) << "the 21st is destroyed";
  EXPECT_TRUE(first);
}

TEST_F(PoolTest, DoubleReleaseIsRejectedWithAnError) {
  Pickup* a = pool.Get();
  pool.Release(a);
  // Capturing starts after the valid release, so the one error must come from the second.
  wktest::LogCapture log;
  pool.Release(a);
  EXPECT_EQ(log.Count(LogType::Error), 1u);
  EXPECT_EQ(a->releases, 1);
  EXPECT_EQ(pool.CountInactive(), 1);
}

TEST_F(PoolTest, DeactivateCoroutineReleasesOnceEvenIfReleasedEarly) {
  Pickup* a = pool.Get();
  a->StartRoutine(a->_DeactivateCoroutine(0.5f));
  world.Step(0.6);
  EXPECT_TRUE(a->inPool);
  EXPECT_EQ(a->releases, 1);

  Pickup* b = pool.Get();
  ASSERT_EQ(b, a);
  b->StartRoutine(b->_DeactivateCoroutine(0.5f));
  wktest::LogCapture log;
  pool.Release(b);  // released by a hit first: deactivation stops the routine
  world.Step(0.6);
  // One release from the first round and one from the early call make 2; a third would mean the
  // stopped routine had still fired.
  EXPECT_EQ(b->releases, 2);
  EXPECT_EQ(log.Count(LogType::Error), 0u);
}

}  // namespace
