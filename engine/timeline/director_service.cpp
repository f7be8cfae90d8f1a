/*
 * Steps the scene's playing directors during the Animate phase, giving each the clock delta its
 * update mode asks for. A scope guard raises the advancing flag for the whole pass and lowers it
 * on every way out.
 */
#include "engine/timeline/director_service.h"

#include "engine/core/scene.h"
#include "engine/timeline/director.h"

namespace exhibit {

void DirectorService::onPhase(FramePhase phase, Scene& scene) {
  if (phase != FramePhase::Animate || !TypeOf<Director>::info) return;
  const Time& clock = scene.time();
  struct Pass {
    bool& flag;
    explicit Pass(bool& f) : flag(f) { flag = true; }
    ~Pass() { flag = false; }
  } pass(advancing_);
  // By index: a hook may add a director (the list grows) while this runs.
  const auto& directors = scene.componentsOf<Director>();
  for (size_t i = 0; i < directors.size(); ++i) {
    auto* d = static_cast<Director*>(directors[i]);
    if (!d->isActiveAndEnabled() || d->state() != PlayState::Playing) continue;
    // The loop re-reads the size each turn, so a director added during the pass is visited too;
    // this check makes it wait.
    if (d->startedInPass(clock.frameCount)) continue;
    switch (d->updateMode) {
      case DirectorUpdateMode::GameTime:
      case DirectorUpdateMode::DSPClock: d->advance(clock.deltaTime); break;
      case DirectorUpdateMode::UnscaledGameTime: d->advance(clock.unscaledDeltaTime); break;
      case DirectorUpdateMode::Manual: break;
    }
  }
}

}  // namespace exhibit
