#pragma once
#include <memory>
#include <vector>

#include "engine/core/asset.h"
#include "engine/timeline/track_asset.h"

namespace exhibit {

template <class C>
class TypeBuilder;

// A timeline from the scene's "timelines" table: its duration and tracks.
// Shared by every director that plays it; directors never change it.
class TimelineAsset : public Asset {
 public:
  static constexpr const char* kKind = "timelines";
  double duration = 0.0;
  std::vector<std::unique_ptr<TrackAsset>> tracks;

  // The end of the latest clip (the duration when none is authored).
  double clipsEnd() const;
  int clipCount() const;

  static void describe(TypeBuilder<TimelineAsset>& t);
};

}  // namespace exhibit
