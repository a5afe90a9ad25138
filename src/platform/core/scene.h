#pragma once
// Scene: owns its GameObjects. SceneManager: named scene builders, loading (immediate or
// asynchronous with held activation), the persistent set, and finding objects by type.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/game_object.h"

namespace platform {

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();
  const std::string& name() const { return name_; }
  bool isLoaded() const { return loaded_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  // Every object of the scene, in creation order (destroy-pending ones included).
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  int buildIndex = -1;

 private:
  friend class GameObject;
  friend class SceneManager;
  friend class PlayerLoop;
  std::string name_;
  bool loaded_ = true;
  std::vector<std::unique_ptr<GameObject>> objects_;
};

enum class LoadSceneMode { Single, Additive };

// Progress of an asynchronous load. Loading goes to 0.9 and stops there while activation is held;
// once allowed, the scene activates at the end of a frame and progress becomes 1.
class AsyncOperation {
 public:
  float progress = 0;
  bool isDone = false;
  bool allowSceneActivation = true;
  Event<AsyncOperation&> completed;
  const std::string& sceneName() const { return sceneName_; }

 private:
  friend class SceneManager;
  std::string sceneName_;
  int framesLoading_ = 0;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  // Builders create the scene's objects; they run with the new scene active.
  static void RegisterScene(const std::string& name, Builder builder);
  static bool HasScene(const std::string& name);

  // Inside a frame the load happens at the end of it; outside a frame, at once.
  // The old scene's objects are destroyed (the persistent set stays), prefs are saved and
  // sceneLoaded is raised after the builder ran.
  static void LoadScene(const std::string& name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

  static Scene& GetActiveScene();
  // The set that survives scene loads.
  static Scene& PersistentScene();
  static void DontDestroyOnLoad(GameObject* go);

  static Event<Scene&, LoadSceneMode> sceneLoaded;

  template <typename T>
  static T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    ForEachComponent(includeInactive, [&](Component* c) {
      if (!found) found = dynamic_cast<T*>(c);
      return found == nullptr;
    });
    return found;
  }
  template <typename T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    ForEachComponent(includeInactive, [&](Component* c) {
      if (T* t = dynamic_cast<T*>(c)) out.push_back(t);
      return true;
    });
    return out;
  }
  static GameObject* Find(const std::string& objectName);  // active objects only

  // Engine-internal: runs pending loads at the end of a frame; resets everything (tests).
  static void ProcessPendingLoads();
  static void Initialize(const std::string& firstScene);
  static void Shutdown();

 private:
  // Visits live components of the active and persistent scenes; stop by returning false.
  static void ForEachComponent(bool includeInactive, const std::function<bool(Component*)>& visit);
  static void DoLoad(const std::string& name);
};

}  // namespace platform
