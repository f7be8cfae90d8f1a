/*
 * Holds a tree of game objects with their components and runs it frame by frame. A component gets
 * awake, then onEnable, then a queued start, and its flags awoken_, enabledState_ and started_
 * keep these hooks from repeating. While loading_ is set, activation only changes flags and lists;
 * finishLoading() then runs the awake and enable hooks together. Destruction is queued for
 * flushDestroyed(), which frame() calls at its start and end. orderDirty_ and listsDirty_ mark the
 * scene order and update lists for rebuilding when next needed.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/registry.h"

namespace exhibit {

// A null `log` gives the scene its own. Services are created last, when the learning record and
// type lists are already set up.
Scene::Scene(const SceneSettings& settings, std::shared_ptr<Log> log)
    : settings_(settings), log_(log ? std::move(log) : std::make_shared<Log>()), random_(settings.seed) {
  time_.fixedDeltaTime = settings.fixedTimeStep;
  shareLearning(std::make_shared<LearningRecord>());
  const Registry& registry = Registry::global();
  byType_.resize(registry.types().size());
  registry.createServices(*this);
}

// Null keeps the record in use, so learning_ stays set and frame() can use it without a test.
void Scene::shareLearning(std::shared_ptr<LearningRecord> record) {
  if (!record) return;
  learning_ = std::move(record);
  learning_->setSettings(settings_.learning);
}

Scene::~Scene() {
  // Every root gets the hooks of a destroy, so components see their disable
  // and destroy hooks; then everything goes at once, which keeps the
  // teardown of a large scene linear. Services go after the objects they serve.
  std::vector<Handle> roots;
  for (GameObject* r : roots_) roots.push_back(r->handle());
  for (Handle h : roots)
    if (auto* r = static_cast<GameObject*>(ObjectTable::get().find(h))) runDestroyHooks(r);
  byId_.clear();
  for (auto& list : byType_) list.clear();
  roots_.clear();
  owned_.clear();
}

// The vector owns the services and sets the order of their phases. A second service of the same
// type replaces the first in the map, yet both still get phases.
void Scene::addService(std::type_index type, std::unique_ptr<SceneService> service) {
  servicesByType_[type] = service.get();
  services_.push_back(std::move(service));
}

void Scene::setScreen(glm::ivec2 size) {
  // A side of zero or less becomes 1: (0, 720) is stored as (1, 720).
  size = glm::max(size, glm::ivec2(1));
  if (size == settings_.screen) return;
  settings_.screen = size;
  for (auto& s : services_) s->onScreenChanged(*this);
}

void Scene::notifyLoaded() {
  for (auto& s : services_) s->onLoaded(*this);
}

GameObject* Scene::createObject(const std::string& name, GameObject* parent) {
  auto object = std::make_unique<GameObject>();
  GameObject* o = object.get();
  o->name = name;
  o->scene_ = this;
  o->ownedIndex_ = owned_.size();
  owned_.push_back(std::move(object));
  o->parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(o);
  // The transform comes with the object. Its type is abstract, so that
  // scene data and code cannot add a second one, and is made here directly.
  auto transform = std::make_unique<Transform>();
  // Needed before onComponentAdded(), which walks the type chain to file the component.
  transform->setType(TypeOf<Transform>::info);
  transform->gameObject_ = o;
  o->transform_ = transform.get();
  o->components_.push_back(std::move(transform));
  onComponentAdded(o->transform_);
  orderDirty_ = true;
  if (!parent || parent->activeInHierarchy_) activate(*o);
  return o;
}

void Scene::setObjectId(GameObject* object, const std::string& id) {
  if (!object->id.empty()) byId_.erase(object->id);
  object->id = id;
  if (!id.empty()) byId_[id] = object;
}

GameObject* Scene::objectById(const std::string& id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

// Files the component under its own type and each registered base, so componentsOf() of a base
// also finds derived components. If its object is already active the hooks run here; otherwise
// runActivation() runs them later.
void Scene::onComponentAdded(Component* c) {
  for (const TypeInfo* t = c->type(); t; t = t->base) {
    if (t->index < 0) continue;
    if (static_cast<size_t>(t->index) >= byType_.size()) byType_.resize(t->index + 1);
    byType_[t->index].push_back(c);
  }
  ++componentsVersion_;
  listsDirty_ = true;
  GameObject& o = c->gameObject();
  if (loading_ || !o.activeInHierarchy_) return;
  // Set before the hook, so that a componentEnabledChanged() call from inside awake() takes effect
  // at once; the enabledState_ test below then keeps onEnable() from running a second time.
  c->awoken_ = true;
  c->awake();
  if (c->enabled_ && o.activeInHierarchy_ && !c->enabledState_) {
    c->enabledState_ = true;
    c->onEnable();
    queueStart(*c);
  }
}

void Scene::collectSubtree(GameObject* root, std::vector<GameObject*>& out) const {
  out.push_back(root);
  for (GameObject* c : root->children_) collectSubtree(c, out);
}

// Sets the flags of the whole subtree before any hook runs, so a hook sees all of it active. The
// caller must know that the parent is active, as it is not tested here.
void Scene::activate(GameObject& root) {
  std::vector<GameObject*> objects;
  // Descend only into children whose own flag is on.
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (!o->activeSelf_ || o->activeInHierarchy_) continue;
    o->activeInHierarchy_ = true;
    objects.push_back(o);
    // Pushed in reverse so the first child is popped first: for children B, C the stack takes C,
    // then B, and `objects` gets B before C.
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  if (loading_) return;
  runActivation(objects);
}

void Scene::runActivation(std::vector<GameObject*>& objects) {
  // Creation hooks of every newly active object first, then enable hooks,
  // each pass in scene order. Hooks may change the hierarchy, so every step
  // checks that its object is still active.
  for (GameObject* o : objects) {
    o->everActive_ = true;
    // By index, since awake() may add components and so reallocate the vector.
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (!c->awoken_ && o->activeInHierarchy_) {
        c->awoken_ = true;
        c->awake();
      }
    }
  }
  for (GameObject* o : objects) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->awoken_ && c->enabled_ && !c->enabledState_ && o->activeInHierarchy_) {
        c->enabledState_ = true;
        c->onEnable();
        queueStart(*c);
      }
    }
  }
}

// Clears the flags of the whole subtree before the first hook. Routines are stopped for disabled
// components too, as disabling alone leaves them running.
void Scene::deactivate(GameObject& root) {
  std::vector<GameObject*> objects;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (!o->activeInHierarchy_) continue;
    o->activeInHierarchy_ = false;
    objects.push_back(o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  if (loading_) return;
  for (GameObject* o : objects)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      scheduler_.stopAll(c);
      if (c->enabledState_) {
        c->enabledState_ = false;
        c->onDisable();
      }
    }
}

void Scene::componentEnabledChanged(Component& c) {
  if (loading_ || !c.gameObject().activeInHierarchy_) return;
  if (c.enabled_ && !c.enabledState_ && c.awoken_) {
    c.enabledState_ = true;
    c.onEnable();
    queueStart(c);
  } else if (!c.enabled_ && c.enabledState_) {
    c.enabledState_ = false;
    c.onDisable();
  }
}

// Start runs once in a component's life. The queue holds handles, because the component may be
// freed before runStarts() gets to it.
void Scene::queueStart(Component& c) {
  if (c.started_ || c.startQueued_) return;
  c.startQueued_ = true;
  pendingStart_.push_back(c.handle());
}

void Scene::runStarts() {
  // Start hooks may enable further components; those start in this pass too.
  for (int round = 0; round < 64 && !pendingStart_.empty(); ++round) {
    // The swap gives hooks an empty queue to add to while this batch is walked. What is still
    // queued after 64 rounds waits for the next call, so an endless chain of new components cannot
    // hang the frame.
    startBatch_.clear();
    std::swap(startBatch_, pendingStart_);
    for (Handle h : startBatch_) {
      auto* c = static_cast<Component*>(ObjectTable::get().find(h));
      if (!c) continue;
      // Cleared even when start() is skipped below: a component disabled meanwhile is queued again
      // when it is next enabled.
      c->startQueued_ = false;
      if (c->started_ || !c->enabledState_) continue;
      c->started_ = true;
      c->start();
    }
  }
}

void Scene::beginLoading() { loading_ = true; }

void Scene::finishLoading() {
  // Cleared before the hooks run, so that objects and components they create get their own hooks
  // at once.
  loading_ = false;
  refreshOrder();
  std::vector<GameObject*> objects;
  for (GameObject* r : roots_) collectSubtree(r, objects);
  std::erase_if(objects, [](GameObject* o) { return !o->activeInHierarchy_; });
  runActivation(objects);
}

// Numbers objects depth first, parents before children: root A with child B, then root C, get 0,
// 1, 2. Inactive objects are numbered too. The update lists follow this order, so they are marked
// out of date as well.
void Scene::refreshOrder() const {
  if (!orderDirty_) return;
  int next = 0;
  std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->order_ = next++;
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  orderDirty_ = false;
  listsDirty_ = true;
}

int Scene::orderOf(const GameObject& object) const {
  refreshOrder();
  return object.order_;
}

namespace {
size_t indexOn(const Component* c) {
  auto& list = c->gameObject().components();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == c) return i;
  return list.size();
}
}  // namespace

// Scene order, then position on the object, so two different components never tie and the sort in
// findAll() has one result.
static bool earlier(const Scene& scene, const Component* a, const Component* b) {
  int oa = scene.orderOf(a->gameObject()), ob = scene.orderOf(b->gameObject());
  if (oa != ob) return oa < ob;
  return indexOn(a) < indexOn(b);
}

// The live list, inactive objects included and not in scene order. Adding or removing components
// changes it under a loop.
const std::vector<Component*>& Scene::componentsOf(const TypeInfo& type) const {
  static const std::vector<Component*> none;
  if (type.index < 0 || static_cast<size_t>(type.index) >= byType_.size()) return none;
  return byType_[type.index];
}

Component* Scene::findFirst(const TypeInfo& type) const {
  Component* best = nullptr;
  for (Component* c : componentsOf(type)) {
    if (!c->gameObject().activeInHierarchy_) continue;
    if (!best || earlier(*this, c, best)) best = c;
  }
  return best;
}

std::vector<Component*> Scene::findAll(const TypeInfo& type) const {
  std::vector<Component*> out;
  for (Component* c : componentsOf(type))
    if (c->gameObject().activeInHierarchy_) out.push_back(c);
  std::sort(out.begin(), out.end(), [this](Component* a, Component* b) { return earlier(*this, a, b); });
  return out;
}

GameObject* Scene::findObject(const std::string& name) const {
  refreshOrder();
  GameObject* best = nullptr;
  // owned_ is not in scene order, as destroyNow() moves objects within it, so the lowest order_ is
  // searched for.
  for (auto& o : owned_)
    if (o->activeInHierarchy_ && o->name == name && (!best || o->order_ < best->order_)) best = o.get();
  return best;
}

// Returns how many components accepted the call. Those without the operation are passed over here,
// since call() would log an error for them.
int Scene::sendMessage(GameObject& object, const std::string& name, const Arg& arg) {
  if (!object.activeInHierarchy_) return 0;
  int received = 0;
  Handle objectHandle = object.handle();
  const size_t count = object.components_.size();
  for (size_t i = 0; i < count && i < object.components_.size(); ++i) {
    Component* c = object.components_[i].get();
    const OpInfo* op = c->type()->findOp(name);
    if (!op) continue;
    if (call(*c, name, arg)) ++received;
    // Tested before the loop reads object.components_ again, which would be gone with the object.
    if (!ObjectTable::get().find(objectHandle)) break;
  }
  return received;
}

bool Scene::call(Component& component, const std::string& name, const Arg& arg) {
  const TypeInfo* type = component.type();
  const OpInfo* op = type->findOp(name);
  if (!op) {
    log().error("'" + type->name + "' on '" + component.gameObject().name + "' has no operation '" + name + "'");
    return false;
  }
  Arg coerced;
  if (!coerceArg(arg, op->arg, coerced)) {
    log().error("Operation '" + name + "' of '" + type->name + "' takes " + argKindName(op->arg) + ", not " +
                argToString(arg));
    return false;
  }
  const TypeInfo* owner = type->ownerOf(op);
  op->invoke(owner->self(&component), coerced);
  return true;
}

// Only queues; the object stays in use until flushDestroyed(), and the flag keeps it from being
// queued twice.
void Scene::destroy(GameObject* object) {
  if (!object || object->destroyQueued_) return;
  object->destroyQueued_ = true;
  destroyObjects_.push_back(object->handle());
}

void Scene::destroy(Component* component) {
  if (!component || component->destroyQueued_) return;
  if (component == &component->gameObject().transform()) {
    log().error("A Transform cannot be destroyed on its own; destroy its object instead");
    return;
  }
  component->destroyQueued_ = true;
  destroyComponents_.push_back(component->handle());
}

void Scene::flushDestroyed() {
  // Hooks run here may queue more destruction; keep going until none is left.
  // Each batch is taken out of its queue first, so hooks queue into a fresh
  // one; a handle whose target a hook has freed meanwhile reads as none.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    std::vector<Handle> components = std::exchange(destroyComponents_, {});
    for (Handle h : components)
      if (auto* c = static_cast<Component*>(ObjectTable::get().find(h))) destroyComponentNow(c);
    std::vector<Handle> objects = std::exchange(destroyObjects_, {});
    for (Handle h : objects)
      if (auto* o = static_cast<GameObject*>(ObjectTable::get().find(h))) destroyNow(o);
  }
}

void Scene::detachComponentFromLists(Component* c) {
  for (const TypeInfo* t = c->type(); t; t = t->base)
    if (t->index >= 0 && static_cast<size_t>(t->index) < byType_.size()) std::erase(byType_[t->index], c);
  ++componentsVersion_;
  listsDirty_ = true;
}

void Scene::destroyComponentNow(Component* c) {
  if (c->enabledState_) {
    c->enabledState_ = false;
    c->onDisable();
  }
  if (c->awoken_) c->onDestroy();
  // After the hooks, which may have started routines on it (its object is
  // still active); none may outlive the component.
  scheduler_.stopAll(c);
  detachComponentFromLists(c);
  auto& list = c->gameObject().components_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == c) {
      list.erase(it);
      break;
    }
}

void Scene::runDestroyHooks(GameObject* object) {
  if (object->activeInHierarchy_) {
    // Disable hooks first, as a deactivation would, then destroy hooks.
    bool wasLoading = loading_;
    loading_ = false;
    deactivate(*object);
    loading_ = wasLoading;
  }
  std::vector<GameObject*> subtree;
  collectSubtree(object, subtree);
  for (GameObject* o : subtree)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      scheduler_.stopAll(c);
      // onDestroy() pairs with awake(): a component that never had the one does not get the other.
      if (c->awoken_) c->onDestroy();
    }
}

void Scene::destroyNow(GameObject* object) {
  runDestroyHooks(object);
  // Walked again: the hooks may have given the subtree new children.
  std::vector<GameObject*> subtree;
  collectSubtree(object, subtree);
  auto& siblings = object->parent_ ? object->parent_->children_ : roots_;
  std::erase(siblings, object);
  // Each per-type list is filtered once for the whole subtree, not once per
  // component, so removing a large subtree stays linear.
  std::vector<int> types;
  for (GameObject* o : subtree) {
    o->removing_ = true;
    for (auto& c : o->components_)
      for (const TypeInfo* t = c->type(); t; t = t->base)
        if (t->index >= 0 && static_cast<size_t>(t->index) < byType_.size() &&
            std::find(types.begin(), types.end(), t->index) == types.end())
          types.push_back(t->index);
  }
  // Filtered while the components still exist, as the test reads each one's object.
  for (int t : types)
    std::erase_if(byType_[t], [](const Component* c) { return c->gameObject().removing_; });
  ++componentsVersion_;
  listsDirty_ = true;
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    GameObject* o = *it;
    if (!o->id.empty()) {
      // With a duplicate id the entry may belong to another object, which must stay findable.
      auto found = byId_.find(o->id);
      if (found != byId_.end() && found->second == o) byId_.erase(found);
    }
    o->components_.clear();
    // Ownership order means nothing (scene order is kept apart), so the
    // last object takes the freed slot.
    const size_t slot = o->ownedIndex_;
    // With 5 objects and slot 1 freed, the object at 4 moves to 1 and its ownedIndex_ becomes 1;
    // without that update its own removal would hit a wrong slot.
    if (slot != owned_.size() - 1) {
      std::swap(owned_[slot], owned_.back());
      owned_[slot]->ownedIndex_ = slot;
    }
    owned_.pop_back();
  }
  orderDirty_ = true;
}

// Components that are disabled or on inactive objects are listed too: frame() tests their state on
// each walk, so activation alone needs no rebuild.
void Scene::rebuildFrameLists() {
  refreshOrder();
  updateList_.clear();
  lateUpdateList_.clear();
  std::vector<GameObject*> objects;
  for (GameObject* r : roots_) collectSubtree(r, objects);
  for (GameObject* o : objects)
    for (auto& c : o->components_) {
      if (c->type()->hasUpdate) updateList_.push_back(c.get());
      if (c->type()->hasLateUpdate) lateUpdateList_.push_back(c.get());
    }
  // Last, because refreshOrder() may have set it above.
  listsDirty_ = false;
}

void Scene::frame(float deltaTime) {
  // Before the lists are rebuilt, so they hold no freed component.
  flushDestroyed();
  time_.frameCount++;
  time_.unscaledDeltaTime = deltaTime;
  // With timeScale 0.5, a deltaTime of 0.02 moves time by 0.01 and unscaledTime by 0.02; the
  // learning record gets the unscaled step.
  time_.deltaTime = deltaTime * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += deltaTime;
  log_->setClock(time_.frameCount, time_.time);
  learning_->advance(time_.frameCount, deltaTime);
  // Set before the start and update hooks, so a WaitSeconds begun in them counts from this frame's
  // time; one of 0 s begun in update() is already due in resumeTimed() below.
  scheduler_.setClock(time_.time, time_.frameCount);
  if (listsDirty_ || orderDirty_) rebuildFrameLists();

  for (auto& s : services_) s->onPhase(FramePhase::Input, *this);
  runStarts();
  for (auto& s : services_) s->onPhase(FramePhase::PointerEvents, *this);

  // Components added during this loop join the lists next frame; destroyed
  // ones stay valid until the end of the frame.
  for (size_t i = 0; i < updateList_.size(); ++i) {
    Component* c = updateList_[i];
    // A component enabled after runStarts() has not started yet and gets its first update() next
    // frame at the earliest.
    if (c->enabledState_ && c->started_) c->update();
  }
  scheduler_.resumeTimed(time_.time, time_.frameCount);
  for (auto& s : services_) s->onPhase(FramePhase::Animate, *this);
  for (size_t i = 0; i < lateUpdateList_.size(); ++i) {
    Component* c = lateUpdateList_[i];
    if (c->enabledState_ && c->started_) c->lateUpdate();
  }
  scheduler_.resumeEndOfFrame(time_.frameCount);
  for (auto& s : services_) s->onPhase(FramePhase::EndOfFrame, *this);
  learning_->endFrame();
  flushDestroyed();
}

// Tells each component that has had awake(), on inactive objects too. It destroys nothing; the
// disable and destroy hooks are left to the destructor.
void Scene::quit() {
  std::vector<GameObject*> objects;
  for (GameObject* r : roots_) collectSubtree(r, objects);
  for (GameObject* o : objects)
    for (auto& c : o->components_)
      if (c->awoken_) c->onApplicationQuit();
}

}  // namespace exhibit
