#pragma once
#include "engine/core/type_info.h"

namespace exhibit {

// The kinds of types a timeline file names by "type": a clip's "asset" and a
// track. Playable behaviours that are not clip assets are other types.
inline constexpr TypeCategory kClipAssetCategory{"clip asset"};
inline constexpr TypeCategory kTrackCategory{"track"};

}  // namespace exhibit
