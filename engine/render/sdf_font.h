#pragma once
#include "engine/core/asset.h"
#include "engine/core/type_builder.h"

namespace exhibit {

// A distance-field font asset for SdfText, listed under "sdfFonts".
class SdfFont : public Asset {
 public:
  static constexpr const char* kKind = "sdfFonts";
  static void describe(TypeBuilder<SdfFont>& t) {
    t.name("engine.SdfFont").property("name", [](const SdfFont& f) {
      return Json(f.name);
    });
  }
};

}  // namespace exhibit
