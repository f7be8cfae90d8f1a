#pragma once

namespace exhibit {

class Scene;

// Points of the frame at which engine services do their work (the components'
// own hooks run between them). See docs/architecture.md for the whole order.
enum class FramePhase {
  Input,          // 1. input snapshot
  PointerEvents,  // 3. UI event system, widget event camera
  Animate,        // 6. animations, game-time directors
  EndOfFrame,     // after 8: bookkeeping that must see the finished frame
};

// A per-scene engine service (input, physics queries, UI events, animation,
// audio, directors). The registry lists the services every scene gets, in
// the order they run within a phase.
class SceneService {
 public:
  virtual ~SceneService() = default;
  virtual void onPhase(FramePhase, Scene&) {}
  // After a scene file has been loaded and before creation hooks.
  virtual void onLoaded(Scene&) {}
  // After the screen size changed (Scene::setScreen), outside the frame.
  virtual void onScreenChanged(Scene&) {}
};

}  // namespace exhibit
