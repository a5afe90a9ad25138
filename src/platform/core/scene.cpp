/*
 * Holds the active and persistent scenes and replaces the active one by running a registered
 * builder. Inside a frame LoadScene only records the name, and ProcessPendingLoads carries it out
 * later along with the asynchronous loads; outside a frame it loads at once. Every load ends in
 * DoLoad, which destroys the old objects, installs a new scene, builds into it, saves prefs and
 * raises sceneLoaded. Objects are destroyed through PlayerLoop while their scene still exists, so
 * their callbacks run before the scene is deleted.
 */
#include "platform/core/scene.h"

#include <algorithm>
#include <map>

#include "platform/core/debug.h"
#include "platform/core/player_loop.h"
#include "platform/storage/prefs.h"

namespace platform {
namespace {

std::map<std::string, SceneManager::Builder>& Builders() {
  // Created on first call, so scenes can be registered from static initialisers in other files
  // whatever order those run in.
  static std::map<std::string, SceneManager::Builder> b;
  return b;
}
// Scenes left alive at process exit are never torn down by static destructors, whose order across
// files is unknown: Application::Shutdown ends them while everything they touch still exists.
struct SceneSlot {
  Scene* scene = nullptr;
  Scene* get() const { return scene; }
  Scene& operator*() const { return *scene; }
  explicit operator bool() const { return scene != nullptr; }
  void reset(Scene* next = nullptr) {
    delete scene;
    scene = next;
  }
  Scene* release() {
    Scene* s = scene;
    scene = nullptr;
    return s;
  }
};
SceneSlot g_active;
SceneSlot g_persistent;
std::string g_pendingLoad;
bool g_hasPendingLoad = false;
std::vector<std::shared_ptr<AsyncOperation>> g_asyncOps;

}  // namespace

Event<Scene&, LoadSceneMode> SceneManager::sceneLoaded;

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& go : objects_)
    if (!go->transform()->parent() && !go->IsDestroyPending()) roots.push_back(go.get());
  return roots;
}

void SceneManager::RegisterScene(const std::string& name, Builder builder) { Builders()[name] = std::move(builder); }
bool SceneManager::HasScene(const std::string& name) { return Builders().count(name) > 0; }

Scene& SceneManager::GetActiveScene() {
  // Created on demand, so callers get a valid scene even before Initialize or after Shutdown.
  if (!g_active) g_active.reset(new Scene("Empty"));
  return *g_active;
}

Scene& SceneManager::PersistentScene() {
  if (!g_persistent) g_persistent.reset(new Scene("DontDestroyOnLoad"));
  return *g_persistent;
}

void SceneManager::DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  // The whole tree moves, starting from its root, because children live in their parent's scene.
  go->transform()->root()->gameObject()->MoveToScene(&PersistentScene());
}

void SceneManager::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    Debug::LogError("Scene '" + name + "' is not registered");
    return;
  }
  if (PlayerLoop::InFrame()) {
    // A second request before the pending one is processed overwrites it, so only the last name is
    // loaded.
    g_pendingLoad = name;
    g_hasPendingLoad = true;
  } else {
    DoLoad(name);
  }
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName_ = name;
  if (!HasScene(name)) {
    Debug::LogError("Scene '" + name + "' is not registered");
    // An unknown name gives an operation that is already done, with progress still 0 and completed
    // never raised.
    op->isDone = true;
    return op;
  }
  g_asyncOps.push_back(op);
  return op;
}

void SceneManager::DoLoad(const std::string& name) {
  Scene& old = GetActiveScene();
  for (GameObject* root : old.GetRootGameObjects()) Object::Destroy(root);
  // This first flush runs with the old scene still active, so its destruction callbacks see it
  // through GetActiveScene.
  PlayerLoop::FlushDestroyed();
  auto next = std::make_unique<Scene>(name);
  Scene* scene = next.get();
  // Objects the old scene's OnDestroy created die with it.
  std::unique_ptr<Scene> dying(g_active.release());
  // The old scene was released into dying first, because reset would delete it here. It must
  // outlive the second flush, which erases objects from its list.
  g_active.reset(next.release());
  if (dying) {
    for (GameObject* root : dying->GetRootGameObjects()) Object::Destroy(root);
    PlayerLoop::FlushDestroyed();
  }
  Builders()[name](*scene);
  Prefs::Save();
  sceneLoaded.Invoke(*scene, LoadSceneMode::Single);
}

void SceneManager::ProcessPendingLoads() {
  if (g_hasPendingLoad) {
    g_hasPendingLoad = false;
    DoLoad(g_pendingLoad);
  }
  // An asynchronous load reaches 0.9 after one frame of loading and waits there for activation.
  for (size_t i = 0; i < g_asyncOps.size(); ++i) {
    auto op = g_asyncOps[i];
    ++op->framesLoading_;
    op->progress = 0.9f;
    if (op->allowSceneActivation) {
      // The local shared_ptr keeps the operation alive after this erase, even if the caller did
      // not keep theirs.
      g_asyncOps.erase(g_asyncOps.begin() + static_cast<long>(i));
      // Undone by the loop's increment, so the entry that moved into this position is not skipped.
      // At 0 the unsigned index wraps and comes back to 0.
      --i;
      DoLoad(op->sceneName_);
      op->progress = 1.0f;
      op->isDone = true;
      op->completed.Invoke(*op);
    }
  }
}

GameObject* SceneManager::Find(const std::string& objectName) {
  // The active scene is searched first, so it wins when both scenes hold an object of this name.
  for (Scene* s : {g_active.get(), g_persistent.get()}) {
    if (!s) continue;
    for (const auto& go : s->objects_)
      if (go->name == objectName && go->activeInHierarchy() && !go->IsDestroyPending()) return go.get();
  }
  return nullptr;
}

void SceneManager::ForEachComponent(bool includeInactive, const std::function<bool(Component*)>& visit) {
  for (Scene* s : {g_active.get(), g_persistent.get()}) {
    if (!s) continue;
    // By index: a visitor may create objects.
    for (size_t i = 0; i < s->objects_.size(); ++i) {
      // The raw pointer stays valid if a visitor's new object makes objects_ reallocate, since
      // only the owning pointers move.
      GameObject* go = s->objects_[i].get();
      if (go->IsDestroyPending() || (!includeInactive && !go->activeInHierarchy())) continue;
      if (!visit(go->transform())) return;
      for (const auto& c : go->components())
        if (!c->IsDestroyPending() && !visit(c.get())) return;
    }
  }
}

void SceneManager::Initialize(const std::string& firstScene) {
  Shutdown();
  g_active.reset(new Scene(firstScene));
}

void SceneManager::Shutdown() {
  for (Scene* s : {g_active.get(), g_persistent.get()}) {
    if (!s) continue;
    for (GameObject* root : s->GetRootGameObjects()) Object::Destroy(root);
  }
  // The flush erases objects from their scenes' lists, so both scenes must still exist here and
  // are deleted only afterwards.
  PlayerLoop::FlushDestroyed();
  g_active.reset();
  g_persistent.reset();
  g_asyncOps.clear();
  g_hasPendingLoad = false;
}

}  // namespace platform
