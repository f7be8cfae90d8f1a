#include "behaviour/scene/set_render_queue.h"

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace exhibit {

namespace {

void queueAll(Renderer* renderer, int queue) {
  if (!renderer) return;
  for (Material* material : renderer->materials())
    if (material) material->setRenderQueue(queue);
}

}  // namespace

void SetRenderQueue::start() { startRoutine(SetQueueValue()); }

Routine SetRenderQueue::SetQueueValue() {
  co_await WaitSeconds{0.1f};
  // A skinned renderer is also a renderer: on an object whose only renderer
  // is skinned both passes edit the same copies.
  queueAll(gameObject().getComponent<Renderer>(), m_QueueValue);
  queueAll(gameObject().getComponent<SkinnedMeshRenderer>(), m_QueueValue);
}

void SetRenderQueue::describe(TypeBuilder<SetRenderQueue>& t) {
  t.name("SetRenderQueue")
      .base<Component>()
      .field<&SetRenderQueue::m_QueueValue>("m_QueueValue")
          .about("the render queue given to the material 0.1 s after start-up")
      .op<&SetRenderQueue::SetQueueValue>("SetQueueValue");
}

}  // namespace exhibit
