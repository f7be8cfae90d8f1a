#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_list.h"
#include "engine/core/transform.h"
#include "engine/core/value_traits.h"

namespace exhibit {

class Scene;

// A scene object: name, active flag, layer, place in the hierarchy, and the
// components it owns (its Transform first).
class GameObject : public Object {
 public:
  std::string name;
  // (`layer` is declared last, packed with the small private fields.)
  // The authored id from the scene file, "" if none (Scene::setObjectId sets
  // it); only an object with one keeps a string for it.
  const std::string& id() const;

  Scene& scene() const { return *scene_; }
  Transform& transform() const { return *transform_; }
  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Destroy was asked for this object (not its ancestors); it goes at the
  // scene's next safe point.
  bool destroyPending() const { return destroyQueued_; }
  // Runs creation, enable and disable hooks of the affected subtree.
  void setActive(bool active);
  // Re-parents; keeps the world pose unless `keepWorldPose` is false.
  void setParent(GameObject* parent, bool keepWorldPose = true);

  Component* addComponent(const TypeInfo& type);
  template <class T>
  T* addComponent() {
    return static_cast<T*>(addComponent(*TypeOf<T>::info));
  }
  const ComponentList& components() const { return components_; }

  Component* getComponent(const TypeInfo& type) const;
  template <class T>
  T* getComponent() const {
    return static_cast<T*>(getComponent(*TypeOf<T>::info));
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (c->type()->isA(TypeOf<T>::info)) out.push_back(static_cast<T*>(c.get()));
    return out;
  }
  // Searches this object then its descendants, depth first.
  Component* getComponentInChildren(const TypeInfo& type, bool includeInactive = false) const;
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    return static_cast<T*>(getComponentInChildren(*TypeOf<T>::info, includeInactive));
  }
  // Every component of the type on this object and its descendants, depth
  // first in scene order, appended to `out`; inactive objects only when asked.
  void getComponentsInChildren(const TypeInfo& type, std::vector<Component*>& out,
                               bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<Component*> found;
    getComponentsInChildren(*TypeOf<T>::info, found, includeInactive);
    std::vector<T*> out;
    out.reserve(found.size());
    for (Component* c : found) out.push_back(static_cast<T*>(c));
    return out;
  }
  Component* getComponentInParent(const TypeInfo& type) const;
  template <class T>
  T* getComponentInParent() const {
    return static_cast<T*>(getComponentInParent(*TypeOf<T>::info));
  }
  // Direct or indirect child by name path ("a/b"), like a transform search.
  GameObject* findChild(const std::string& path) const;
  bool isChildOf(const GameObject* ancestor) const;

  // "#id" when the object has an id, else its name.
  std::string refText() const;

 private:
  friend class Scene;
  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  GameObject* parent_ = nullptr;
  std::unique_ptr<std::string> id_;
  std::vector<GameObject*> children_;
  ComponentList components_;
  uint32_t ownedIndex_ = 0;  // its slot in the scene's ownership list
  int order_ = 0;  // position in scene order, kept by the scene
  bool activeSelf_ : 1 = true;
  bool activeInHierarchy_ : 1 = false;
  bool everActive_ : 1 = false;
  bool destroyQueued_ : 1 = false;
  bool removing_ : 1 = false;  // set while the scene takes it apart

 public:
  int layer = 0;
};

}  // namespace exhibit
