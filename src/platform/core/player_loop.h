#pragma once
// PlayerLoop: the behaviour lists and the frame phases that drive them. Application calls the
// phases in the frame order; tests step whole frames through Application.
//
// Every loop walks its list by index up to the size it had when it began, so behaviours enabled
// during the loop join the next frame, and entries removed during it are nulled and compacted
// after it.
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class Behaviour;
class Object;

class PlayerLoop {
 public:
  enum List { UpdateList = 0, LateUpdateList = 1, FixedUpdateList = 2 };

  static void RunStart();
  static void RunFixedUpdate();
  static void RunUpdate();
  static void RunLateUpdate();
  // Frees everything whose Destroy is due; destruction callbacks may destroy more.
  static void FlushDestroyed();
  // Clears every list (after the last scene is torn down).
  static void Reset();

  // Engine-internal hooks used by GameObject and Behaviour.
  static void OnBehaviourEnabled(Behaviour* b);
  static void OnBehaviourDisabled(Behaviour* b);
  static void QueueDestroy(Object* obj, float delay);
  static void Forget(Behaviour* b);
  static bool InFrame();
  static void SetInFrame(bool inFrame);
  static size_t Count(List list);

 private:
  friend class SceneManager;
  static void Run(List list);
  static void DestroyNow(Object* obj);
  static void FreeMarked();
  static void Compact(void* list, int which);
};

}  // namespace platform
