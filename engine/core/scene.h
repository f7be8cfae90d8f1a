#pragma once
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/arg.h"
#include "engine/core/asset.h"
#include "engine/core/game_object.h"
#include "engine/core/learning_record.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/service.h"
#include "engine/core/settings.h"
#include "engine/core/time.h"

namespace exhibit {


// A loaded scene: its objects in scene order, per-type component lists, the
// frame loop, routines, services, assets, clock, random generator and log.
class Scene {
 public:
  // `log` may be shared with a runner that outlives the scene (a reload).
  // The scene's types and services are those of Registry::global(), the one
  // registry of the process.
  explicit Scene(const SceneSettings& settings = {}, std::shared_ptr<Log> log = nullptr);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const SceneSettings& settings() const { return settings_; }
  // The screen becomes `size` pixels (each side at least 1): cameras project
  // through the new size from now on and services lay out again. Nothing
  // happens when the size is the same.
  void setScreen(glm::ivec2 size);
  Log& log() { return *log_; }
  std::shared_ptr<Log> sharedLog() const { return log_; }
  // The learning events of the run; a host may share one record across
  // reloads of the scene (the scene's settings are applied to it).
  LearningRecord& learning() { return *learning_; }
  std::shared_ptr<LearningRecord> sharedLearning() const { return learning_; }
  void shareLearning(std::shared_ptr<LearningRecord> record);
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  AssetStore& assets() { return assets_; }
  Scheduler& scheduler() { return scheduler_; }
  // The scene file this scene was loaded from ("" if built in code), and its folder.
  std::string sourceFile;
  std::string moduleFolder;

  // Objects. A new object is active; while the scene is loading, hooks wait
  // for finishLoading().
  GameObject* createObject(const std::string& name, GameObject* parent = nullptr);
  const std::vector<GameObject*>& roots() const { return roots_; }
  // Destruction happens at the next safe point (end of frame, or the start of
  // the next one); until then the object still reads as alive.
  void destroy(GameObject* object);
  void destroy(Component* component);
  void flushDestroyed();

  // Loading: objects created between begin and finish get their creation
  // hooks (all of them) and then their enable hooks (all of them) at finish.
  void beginLoading();
  void finishLoading();
  bool loading() const { return loading_; }

  // Searches see only objects active in the hierarchy, in scene order.
  GameObject* findObject(const std::string& name) const;
  GameObject* objectById(const std::string& id) const;
  void setObjectId(GameObject* object, const std::string& id);
  Component* findFirst(const TypeInfo& type) const;
  std::vector<Component*> findAll(const TypeInfo& type) const;
  template <class T>
  T* findFirst() const {
    return static_cast<T*>(findFirst(*TypeOf<T>::info));
  }
  template <class T>
  std::vector<T*> findAll() const {
    std::vector<T*> out;
    for (Component* c : findAll(*TypeOf<T>::info)) out.push_back(static_cast<T*>(c));
    return out;
  }
  // Every live component of a type and its subtypes, active or not, in
  // creation order: the list engine services iterate each frame. There is
  // none for Transform and Component themselves (every object has one; the
  // searches above walk the objects for them).
  const std::vector<Component*>& componentsOf(const TypeInfo& type) const;
  // Changes whenever a component is added to or removed from the per-type
  // lists: caches built over them (the collider index) are current while it
  // reads the same.
  uint64_t componentsVersion() const { return componentsVersion_; }
  template <class T>
  const std::vector<Component*>& componentsOf() const {
    return componentsOf(*TypeOf<T>::info);
  }

  // Scene message: calls NAME on every component of the object that has it,
  // enabled or not; an object inactive in the hierarchy receives nothing.
  // Returns how many components received it.
  int sendMessage(GameObject& object, const std::string& name, const Arg& arg = {});
  // Scene-data call of a public operation on one component (as a button or a
  // timeline would). Returns false (and logs) if the operation is missing or
  // the argument does not fit.
  bool call(Component& component, const std::string& op, const Arg& arg = {});

  // One frame of `deltaTime` seconds in the documented order.
  void frame(float deltaTime);
  // Runs the start hooks that the next frame would run first, now: a host
  // that acts on the scene before its first frame (a restored state clicking
  // a view button) reaches components as a learner's first tap would.
  void startPending() { runStarts(); }
  // Sends the application-quit hook to every component.
  void quit();

  // Services: created for every scene from the registry's list.
  template <class T>
  T* service() const {
    auto it = servicesByType_.find(std::type_index(typeid(T)));
    return it == servicesByType_.end() ? nullptr : static_cast<T*>(it->second);
  }
  void addService(std::type_index type, std::unique_ptr<SceneService> service);
  void notifyLoaded();

  // Scene order key of an object (smaller is earlier).
  int orderOf(const GameObject& object) const;

  // Internal: used by GameObject and Component.
  void onComponentAdded(Component* component);
  void onHierarchyChanged() { orderDirty_ = true; }
  void activate(GameObject& object);  // hooks after the object became active in hierarchy
  void deactivate(GameObject& object);
  void componentEnabledChanged(Component& component);
  void queueStart(Component& component);

 private:
  friend class GameObject;
  // The components findFirst and findAll look through.
  const std::vector<Component*>& searchList(const TypeInfo& type, std::vector<Component*>& scratch) const;
  void rebuildFrameLists();
  void runActivation(std::vector<GameObject*>& objects);
  void refreshOrder() const;
  void collectSubtree(GameObject* root, std::vector<GameObject*>& out) const;
  void runDestroyHooks(GameObject* object);
  void destroyNow(GameObject* object);
  void destroyComponentNow(Component* component);
  void detachComponentFromLists(Component* component);
  void runStarts();

  SceneSettings settings_;
  std::shared_ptr<Log> log_;
  std::shared_ptr<LearningRecord> learning_;
  Time time_;
  Random random_;
  AssetStore assets_;
  Scheduler scheduler_;

  std::vector<std::unique_ptr<GameObject>> owned_;
  std::vector<GameObject*> roots_;
  std::unordered_map<std::string, GameObject*> byId_;
  std::vector<std::vector<Component*>> byType_;
  uint64_t componentsVersion_ = 0;
  mutable std::vector<Component*> updateList_;
  mutable std::vector<Component*> lateUpdateList_;
  mutable bool orderDirty_ = true;
  // The frame's update lists follow scene order: a refresh of the order (by
  // any search) marks them for a rebuild too.
  mutable bool listsDirty_ = true;
  std::vector<Handle> pendingStart_;
  std::vector<Handle> startBatch_;
  // Handles, not pointers: a destroy hook may free something queued behind it.
  std::vector<Handle> destroyObjects_;
  std::vector<Handle> destroyComponents_;
  std::vector<GameObject*> loadedObjects_;
  bool loading_ = false;

  std::vector<std::unique_ptr<SceneService>> services_;
  std::unordered_map<std::type_index, SceneService*> servicesByType_;
};

}  // namespace exhibit
