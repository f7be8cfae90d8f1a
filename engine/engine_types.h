#pragma once

// The umbrella over every engine folder: exhibit_engine links them all, and
// each folder declares its own register function in <folder>_types.h.
#include "engine/animation/animation_types.h"
#include "engine/audio/audio_types.h"
#include "engine/core/core_types.h"
#include "engine/fsm/fsm_types.h"
#include "engine/gesture/gesture_types.h"
#include "engine/input/input_types.h"
#include "engine/physics/physics_types.h"
#include "engine/render/render_types.h"
#include "engine/text/text_types.h"
#include "engine/timeline/timeline_types.h"
#include "engine/ui/ui_types.h"
#include "engine/widgets/widgets_types.h"

namespace exhibit {
class Registry;

// Registers every engine type, asset table and service, folder by folder.
void registerEngineTypes(Registry& registry);
}  // namespace exhibit
