#pragma once
#include "engine/core/service.h"

namespace exhibit {

// After a scene file is loaded, takes each widget label's loaded pivot as the
// one its authored position is placed for, so that a later pivot change
// (from code or a scenario `set`) moves the object from there.
class WidgetLoadSync : public SceneService {
 public:
  void onLoaded(Scene& scene) override;
};

}  // namespace exhibit
