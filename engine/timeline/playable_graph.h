#pragma once
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/value_traits.h"
#include "engine/timeline/exposed_resolver.h"
#include "engine/timeline/playable.h"
#include "engine/timeline/playable_behaviour.h"

namespace exhibit {

class GameObject;
class Scene;

// The playables of one run of a timeline: built when a director plays or
// evaluates, torn down when it stops. Clip assets create their playables in
// it and tracks their mixers; the director connects them. Nodes are created
// while the graph is built; evaluating it allocates nothing.
class PlayableGraph {
 public:
  PlayableGraph(const ExposedResolver* resolver, GameObject* owner, Scene* scene);
  PlayableGraph(const PlayableGraph&) = delete;
  PlayableGraph& operator=(const PlayableGraph&) = delete;

  // Exposed references resolve through this (the director's bindings).
  const ExposedResolver& resolver() const { return *resolver_; }
  // The director's object (may be null for graphs built in code), its scene.
  GameObject* owner() const { return owner_; }
  Scene* scene() const { return scene_; }

  // A fresh behaviour with default fields.
  template <class T>
  Playable create(int inputCount = 0) {
    static_assert(std::is_base_of_v<PlayableBehaviour, T>);
    auto b = std::make_unique<T>();
    if (!b->type()) b->setType(TypeOf<T>::info);
    return adopt(std::move(b), inputCount);
  }
  // A behaviour copied from a template (a clip's stored behaviour).
  template <class T>
  Playable create(const T& templ, int inputCount = 0) {
    static_assert(std::is_base_of_v<PlayableBehaviour, T>);
    auto b = std::make_unique<T>(templ);
    if (!b->type()) b->setType(TypeOf<T>::info);
    return adopt(std::move(b), inputCount);
  }
  Playable adopt(std::unique_ptr<PlayableBehaviour> behaviour, int inputCount = 0);
  // A node without behaviour (the default mixer of a track).
  Playable createEmpty(int inputCount = 0) { return adopt(nullptr, inputCount); }

  // Connects `source` to input `input` of `destination` (growing its inputs).
  void connect(Playable source, Playable destination, int input, float weight = 0.0f);
  void setInputCount(Playable playable, int count);
  int playableCount() const { return static_cast<int>(nodes_.size()); }
  Playable playable(int index) { return {this, index}; }
  void reserve(size_t nodes) { nodes_.reserve(nodes); }

 private:
  friend class Playable;
  friend class TimelineInstance;
  struct Input {
    int node = -1;
    float weight = 0.0f;
  };
  struct Node {
    std::unique_ptr<PlayableBehaviour> behaviour;
    std::vector<Input> inputs;
    double time = 0.0;
    double duration = 0.0;
    bool playing = false;
  };
  Node* node(int index) { return index >= 0 && index < playableCount() ? &nodes_[index] : nullptr; }
  const Node* node(int index) const { return index >= 0 && index < playableCount() ? &nodes_[index] : nullptr; }

  const ExposedResolver* resolver_;
  GameObject* owner_;
  Scene* scene_;
  std::vector<Node> nodes_;
};

}  // namespace exhibit
