/*
 * Computes a timeline's extent and clip total by walking its tracks on each call, and exposes the
 * stored duration as a property.
 */
#include "engine/timeline/timeline_asset.h"

#include <algorithm>

#include "engine/core/type_builder.h"

namespace exhibit {

double TimelineAsset::clipsEnd() const {
  // Clips ending at 3 and 5 give 5 in either order; no clips give 0.
  double end = 0.0;
  for (auto& t : tracks)
    for (auto& c : t->clips) end = std::max(end, c.end());
  return end;
}

int TimelineAsset::clipCount() const {
  int n = 0;
  for (auto& t : tracks) n += static_cast<int>(t->clips.size());
  return n;
}

void TimelineAsset::describe(TypeBuilder<TimelineAsset>& t) {
  t.name("engine.TimelineAsset").category(kOtherCategory).abstract().property(
      "duration", [](const TimelineAsset& a) { return Json(a.duration); })
      .about("the timeline length: the end of its last clip").unit("seconds");
}

}  // namespace exhibit
