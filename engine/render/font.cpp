/*
 * Exposes a font's name through a getter alone and its file as a field; resolvedPath stays
 * unregistered.
 */
#include "engine/render/font.h"

namespace exhibit {

void Font::describe(TypeBuilder<Font>& t) {
  t.name("engine.Font")
      .property("name", [](const Font& f) { return Json(f.name); })
          .about("the asset name")
      .field<&Font::file>("file")
          .about("the file it was read from, relative to the module folder (\"\" when none)");
}

}  // namespace exhibit
