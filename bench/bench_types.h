#pragma once
#include "engine/core/registry.h"
#include "engine/core/scene.h"

namespace exhibit::bench {

// A component whose update does a little work, so the frame measures the
// engine's dispatch rather than an empty call.
class Ticker : public Component {
 public:
  float value = 0.0f;
  void update() override { value += 1.0f; }
  static void describe(TypeBuilder<Ticker>& t) { t.name("bench.Ticker").base<Component>(); }
};

inline void registerBenchTypes() {
  if (!TypeOf<Ticker>::info) Registry::global().add<Ticker>();
}

}  // namespace exhibit::bench
