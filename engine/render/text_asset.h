#pragma once
#include <string>

#include "engine/core/asset.h"
#include "engine/core/type_builder.h"

namespace exhibit {

// Raw text listed under "texts": a file of the module read at load time, or
// text written inline. What it means is up to the component that reads it.
class TextAsset : public Asset {
 public:
  static constexpr const char* kKind = "texts";
  std::string text;
  std::string file;  // as written in the scene, "" for inline text

  static void describe(TypeBuilder<TextAsset>& t);
};

}  // namespace exhibit
