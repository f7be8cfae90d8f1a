#pragma once
#include "engine/core/asset.h"
#include "engine/core/type_builder.h"

namespace exhibit {

// A dynamic (TrueType) font for widget labels and UI texts, listed under
// "fonts". Headless runs need only its identity; glyph data belongs to a host.
class Font : public Asset {
 public:
  static constexpr const char* kKind = "fonts";
  static void describe(TypeBuilder<Font>& t) {
    t.name("engine.Font").property("name", [](const Font& f) { return Json(f.name); });
  }
};

}  // namespace exhibit
