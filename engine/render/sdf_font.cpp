/*
 * Describes the font asset to the type system: its file can be written, its name only read, and
 * resolvedPath stays undescribed.
 */
#include "engine/render/sdf_font.h"

namespace exhibit {

void SdfFont::describe(TypeBuilder<SdfFont>& t) {
  t.name("engine.SdfFont")
      .property("name", [](const SdfFont& f) { return Json(f.name); })
          .about("the asset name")
      .field<&SdfFont::file>("file")
          .about("the file it was read from, relative to the module folder (\"\" when none)");
}

}  // namespace exhibit
