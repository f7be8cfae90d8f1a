#pragma once
#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace exhibit {

class Director;

// TimelineReset: restarts a timeline from its beginning, showing its state
// at time 0 at once and then playing on from there.
class TimelineReset : public Component {
 public:
  Ref<Director> playableDirectors;

  // time := 0, evaluate once, time := 0 again, play.
  void Reset_Timeline();

  static void describe(TypeBuilder<TimelineReset>& t);
};

}  // namespace exhibit
