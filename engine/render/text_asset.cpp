/*
 * Describes the text asset to the type system, with text and file as plain fields and the name as
 * a property that has only a getter.
 */
#include "engine/render/text_asset.h"

namespace exhibit {

void TextAsset::describe(TypeBuilder<TextAsset>& t) {
  t.name("engine.TextAsset")
      .property("name", [](const TextAsset& a) { return Json(a.name); })
          .about("the asset name")
      .field<&TextAsset::text>("text")
          .about("the text")
      .field<&TextAsset::file>("file")
          .about("the file the text was read from, relative to the module folder (\"\" for inline text)");
}

}  // namespace exhibit
