#pragma once
#include "engine/core/service.h"

namespace exhibit {

// The state machines' share of one frame: every delivery of an event to a
// machine (each machine a broadcast reaches counts) and every transition,
// across all the chains of sends that the frame's hooks start. Once it is
// spent, machines ignore events until the next frame, so machines that
// broadcast to each other cost a bounded amount however many there are.
// Sends between frames (a call from outside) get a budget of the same size
// per call.
class FsmWorkBudget : public SceneService {
 public:
  static constexpr long kMaxWork = 100000;

  struct Work {
    long spent = 0;
    bool exhausted = false;
  };

  void onPhase(FramePhase phase, Scene&) override {
    if (phase == FramePhase::Input) {
      frame_ = Work{};
      inFrame_ = true;
    } else if (phase == FramePhase::EndOfFrame) {
      inFrame_ = false;
    }
  }
  bool inFrame() const { return inFrame_; }
  Work& frameWork() { return frame_; }

 private:
  Work frame_;
  bool inFrame_ = false;
};

}  // namespace exhibit
