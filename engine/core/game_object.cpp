/*
 * Keeps scene objects in a tree and finds components and children through it. activeSelf_ holds
 * what was asked for, activeInHierarchy_ also needs an active parent. setActive and setParent work
 * out the wanted effective state and call the scene's activate or deactivate when it differs from
 * the current one; they don't write activeInHierarchy_ themselves. Parentless objects are listed
 * in the scene's roots_, others in their parent's children_, so a move must change the list and
 * parent_ together.
 */
#include "engine/core/game_object.h"

#include "engine/core/scene.h"

namespace exhibit {

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  // Under an inactive parent the wish is just stored: setActive(true) gives now = false, and with
  // activeInHierarchy_ false as well neither scene call is made.
  const bool now = parentActive && active;
  if (now && !activeInHierarchy_) scene_->activate(*this);
  else if (!now && activeInHierarchy_) scene_->deactivate(*this);
}

bool GameObject::isChildOf(const GameObject* ancestor) const {
  for (const GameObject* p = parent_; p; p = p->parent_)
    if (p == ancestor) return true;
  return false;
}

void GameObject::setParent(GameObject* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  // isChildOf starts at the parent, so the object itself needs its own test. A cycle would leave
  // the walks along parent_ and children_ without an end.
  if (parent == this || (parent && parent->isChildOf(this))) {
    scene_->log().error("Cannot make '" + name + "' a child of its own descendant '" + parent->name + "'");
    return;
  }
  // Read before parent_ changes, because world values depend on the parent.
  const glm::vec3 worldPosition = transform_->position();
  const glm::quat worldRotation = transform_->rotation();
  const glm::vec3 worldScale = transform_->lossyScale();

  auto& oldList = parent_ ? parent_->children_ : scene_->roots_;
  std::erase(oldList, this);
  parent_ = parent;
  (parent_ ? parent_->children_ : scene_->roots_).push_back(this);
  scene_->onHierarchyChanged();

  if (keepWorldPose) {
    transform_->setPosition(worldPosition);
    transform_->setRotation(worldRotation);
    const glm::vec3 parentScale = parent_ ? parent_->transform_->lossyScale() : glm::vec3(1.0f);
    glm::vec3 scale;
    // parent_ is the new parent by now. World scale 6 under parent scale 2 gives a local 3; where
    // the parent's axis is 0, the 6 is kept instead of dividing by zero.
    for (int i = 0; i < 3; ++i) scale[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : worldScale[i];
    transform_->localScale = scale;
  }
  // Its world values now come from another parent.
  transform_->invalidate();

  const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  const bool now = parentActive && activeSelf_;
  if (now && !activeInHierarchy_) scene_->activate(*this);
  else if (!now && activeInHierarchy_) scene_->deactivate(*this);
}

Component* GameObject::addComponent(const TypeInfo& type) {
  if (!type.create) {
    scene_->log().error("Cannot add '" + type.name + "': it is not a component that can be created");
    return nullptr;
  }
  std::unique_ptr<Reflected> made = type.create();
  auto* component = dynamic_cast<Component*>(made.get());
  if (!component) {
    scene_->log().error("Cannot add '" + type.name + "': it is not a component");
    return nullptr;
  }
  // Up to here an error return frees the object through made; from now on components_ owns it.
  made.release();
  component->setType(&type);
  component->gameObject_ = this;
  components_.emplace_back(component);
  // The first Transform stays the object's transform; a later one doesn't replace it.
  if (!transform_) transform_ = dynamic_cast<Transform*>(component);
  scene_->onComponentAdded(component);
  return component;
}

Component* GameObject::getComponent(const TypeInfo& type) const {
  for (auto& c : components_)
    if (c->type()->isA(&type)) return c.get();
  return nullptr;
}

Component* GameObject::getComponentInChildren(const TypeInfo& type, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (Component* c = getComponent(type)) return c;
  for (GameObject* child : children_)
    if (Component* c = child->getComponentInChildren(type, includeInactive)) return c;
  return nullptr;
}

void GameObject::getComponentsInChildren(const TypeInfo& type, std::vector<Component*>& out,
                                         bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (auto& c : components_)
    if (c->type()->isA(&type)) out.push_back(c.get());
  for (GameObject* child : children_) child->getComponentsInChildren(type, out, includeInactive);
}

Component* GameObject::getComponentInParent(const TypeInfo& type) const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (Component* c = o->getComponent(type)) return c;
  return nullptr;
}

GameObject* GameObject::findChild(const std::string& path) const {
  const GameObject* at = this;
  size_t start = 0;
  while (at && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const GameObject* next = nullptr;
    // The first child of that name is taken without going back, so for "a/b" a second child "a"
    // that holds the b is not reached.
    for (GameObject* c : at->children_)
      if (c->name == part) {
        next = c;
        break;
      }
    at = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<GameObject*>(at == this ? nullptr : at);
}

const std::string& GameObject::id() const {
  static const std::string none;
  return id_ ? *id_ : none;
}

std::string GameObject::refText() const { return id_ ? "#" + *id_ : name; }

}  // namespace exhibit
