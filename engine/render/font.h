#pragma once
#include "engine/core/asset.h"
#include "engine/core/type_builder.h"

namespace exhibit {

// A dynamic (TrueType) font for widget labels and UI texts, listed under
// "fonts". Headless runs need only its identity; glyph data belongs to a host.
// An optional `file` names a font file in the module folder that a host that
// draws text (the web player) uses for it.
class Font : public Asset {
 public:
  static constexpr const char* kKind = "fonts";
  std::string file;          // as written in the scene ("" for none)
  std::string resolvedPath;  // the file inside the module folder, for a host
  static void describe(TypeBuilder<Font>& t);
};

}  // namespace exhibit
