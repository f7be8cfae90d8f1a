/*
 * Sends a timeline back to its start and sets it playing, doing nothing when no director is set.
 */
#include "behaviour/scene/timeline_reset.h"

#include "engine/timeline/director.h"

namespace exhibit {

void TimelineReset::Reset_Timeline() {
  Director* director = playableDirectors.get();
  if (!director) return;
  director->setTime(0.0);
  director->evaluate();
  // Whatever evaluating did to the clock, play starts from 0.
  director->setTime(0.0);
  director->play();
}

void TimelineReset::describe(TypeBuilder<TimelineReset>& t) {
  t.name("TimelineReset")
      .base<Component>()
      .field<&TimelineReset::playableDirectors>("playableDirectors")
          .about("the directors this component resets")
      .op<&TimelineReset::Reset_Timeline>("Reset_Timeline");
}

}  // namespace exhibit
