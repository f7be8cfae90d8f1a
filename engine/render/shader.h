#pragma once
#include <string>

#include "engine/core/asset.h"
#include "engine/core/type_builder.h"

namespace exhibit {

class Scene;

// A shader the application provides, listed by name in the "shaders" table.
// Materials find theirs by name; a name the table lacks is a shader the
// application does not have.
class Shader : public Asset {
 public:
  static constexpr const char* kKind = "shaders";
  static constexpr int kGeometryQueue = 2000;
  static constexpr int kTransparentQueue = 3000;

  // The queue a material with renderQueue -1 draws in. Shaders whose name
  // mentions "Transparent" draw after the opaque geometry, as in most engines.
  int renderQueue = kGeometryQueue;

  // The application's shader called `name`, or null.
  static Shader* find(Scene& scene, const std::string& name);
  static int defaultQueueFor(const std::string& name);

  static void describe(TypeBuilder<Shader>& t);
};

}  // namespace exhibit
