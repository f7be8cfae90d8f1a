#pragma once
#include "engine/core/asset.h"
#include "engine/core/type_builder.h"

namespace exhibit {

// A distance-field font asset for SdfText, listed under "sdfFonts"; like a
// dynamic font it may name a font `file` for a host that draws text.
class SdfFont : public Asset {
 public:
  static constexpr const char* kKind = "sdfFonts";
  std::string file;          // as written in the scene ("" for none)
  std::string resolvedPath;  // the file inside the module folder, for a host
  static void describe(TypeBuilder<SdfFont>& t);
};

}  // namespace exhibit
