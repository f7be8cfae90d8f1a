#pragma once
#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace exhibit {

class Director;

// Clickarrow: a step button for a timeline; a tap jumps the director to
// `mtime` and plays from there.
class Clickarrow : public Component {
 public:
  Ref<Director> mdirector;
  float mtime = 0.0f;

  void OnClick();

  static void describe(TypeBuilder<Clickarrow>& t);
};

}  // namespace exhibit
