/*
 * Keeps a graph's nodes in one vector and serves the Playable handles, which carry only a graph
 * pointer and an index. Each handle call looks its node up afresh, so handles survive the vector
 * moving its storage as nodes are added. Reads through an invalid handle or an input out of range
 * give null, zero, false or an invalid handle.
 */
#include "engine/timeline/playable_graph.h"

namespace exhibit {

namespace {
// Graphs built without a director resolve nothing.
class NoBindings : public ExposedResolver {
 public:
  const SceneBinding* exposedBinding(const std::string&) const override { return nullptr; }
};
const NoBindings noBindings;
}  // namespace

// The resolver is borrowed and must outlive the graph. Null is swapped for the shared empty one,
// so resolver() can dereference without a check.
PlayableGraph::PlayableGraph(const ExposedResolver* resolver, GameObject* owner, Scene* scene)
    : resolver_(resolver ? resolver : &noBindings), owner_(owner), scene_(scene) {}

Playable PlayableGraph::adopt(std::unique_ptr<PlayableBehaviour> behaviour, int inputCount) {
  Node n;
  n.behaviour = std::move(behaviour);
  n.inputs.resize(inputCount > 0 ? inputCount : 0);
  nodes_.push_back(std::move(n));
  return {this, playableCount() - 1};
}

// Both handles must belong to this graph, because an input stores only the source's index;
// otherwise the call does nothing. Connecting input 2 of a node without inputs grows the list to
// three and leaves 0 and 1 unconnected. Connecting an input again replaces its source and weight.
void PlayableGraph::connect(Playable source, Playable destination, int input, float weight) {
  Node* d = destination.valid() && &destination.graph() == this ? node(destination.index()) : nullptr;
  if (!d || input < 0 || !source.valid() || &source.graph() != this || !node(source.index())) return;
  if (static_cast<size_t>(input) >= d->inputs.size()) d->inputs.resize(input + 1);
  d->inputs[input] = {source.index(), weight};
}

void PlayableGraph::setInputCount(Playable playable, int count) {
  // Shrinking drops the connections past the new count; growing adds unconnected inputs of weight
  // 0.
  if (Node* n = playable.valid() && &playable.graph() == this ? node(playable.index()) : nullptr)
    n->inputs.resize(count > 0 ? count : 0);
}

PlayableBehaviour* Playable::behaviour() const {
  auto* n = valid() ? graph_->node(index_) : nullptr;
  return n ? n->behaviour.get() : nullptr;
}

int Playable::inputCount() const {
  auto* n = valid() ? graph_->node(index_) : nullptr;
  return n ? static_cast<int>(n->inputs.size()) : 0;
}

Playable Playable::input(int i) const {
  auto* n = valid() ? graph_->node(index_) : nullptr;
  // An input can exist with nothing connected, which a negative node index marks.
  if (!n || i < 0 || i >= static_cast<int>(n->inputs.size()) || n->inputs[i].node < 0) return {};
  return {graph_, n->inputs[i].node};
}

float Playable::inputWeight(int i) const {
  auto* n = valid() ? graph_->node(index_) : nullptr;
  if (!n || i < 0 || i >= static_cast<int>(n->inputs.size())) return 0.0f;
  return n->inputs[i].weight;
}

void Playable::setInputWeight(int i, float weight) const {
  auto* n = valid() ? graph_->node(index_) : nullptr;
  if (n && i >= 0 && i < static_cast<int>(n->inputs.size())) n->inputs[i].weight = weight;
}

double Playable::time() const {
  auto* n = valid() ? graph_->node(index_) : nullptr;
  return n ? n->time : 0.0;
}

double Playable::duration() const {
  auto* n = valid() ? graph_->node(index_) : nullptr;
  return n ? n->duration : 0.0;
}

bool Playable::isPlaying() const {
  auto* n = valid() ? graph_->node(index_) : nullptr;
  return n && n->playing;
}

}  // namespace exhibit
