#pragma once

namespace exhibit {

class PlayableBehaviour;
class PlayableGraph;

// A node of a playable graph, as a light handle (graph and index): copy it
// freely; it stays valid as long as its graph lives. A node holds an optional
// behaviour, its inputs with their weights, and its local time.
class Playable {
 public:
  Playable() = default;
  Playable(PlayableGraph* graph, int index) : graph_(graph), index_(index) {}

  bool valid() const { return graph_ && index_ >= 0; }
  PlayableGraph& graph() const { return *graph_; }
  int index() const { return index_; }

  // The node's behaviour (null for a plain node, such as a default mixer).
  PlayableBehaviour* behaviour() const;
  template <class T>
  T* behaviour() const {
    return dynamic_cast<T*>(behaviour());
  }

  int inputCount() const;
  // The playable connected to input `i` (invalid when nothing is).
  Playable input(int i) const;
  float inputWeight(int i) const;
  void setInputWeight(int i, float weight) const;

  // Local time: for a clip, seconds since the clip's start; for a mixer, the
  // director's time.
  double time() const;
  double duration() const;
  // Between the behaviour's play and pause hooks.
  bool isPlaying() const;

  bool operator==(const Playable& other) const { return graph_ == other.graph_ && index_ == other.index_; }

 private:
  PlayableGraph* graph_ = nullptr;
  int index_ = -1;
};

}  // namespace exhibit
