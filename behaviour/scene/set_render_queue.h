#pragma once
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/type_builder.h"

namespace exhibit {

// SetRenderQueue: 0.1 s after start-up gives every material of its object's
// renderer the render queue `m_QueueValue`. It edits the renderer's own
// copies of its materials, so objects sharing those materials keep their
// queue; a skinned mesh renderer is handled the same way.
class SetRenderQueue : public Component {
 public:
  int m_QueueValue = 0;

  void start() override;
  Routine SetQueueValue();

  static void describe(TypeBuilder<SetRenderQueue>& t);
};

}  // namespace exhibit
