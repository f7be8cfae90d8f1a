/*
 * Describes the label component's text, font and colour as plain fields, so writing them runs no
 * further code of this class.
 */
#include "engine/text/sdf_text.h"

namespace exhibit {

void SdfText::describe(TypeBuilder<SdfText>& t) {
  t.name("engine.SdfText")
      .base<Component>()
      .field<&SdfText::text>("text")
          .about("the text shown")
      .field<&SdfText::font>("font")
          .about("the distance-field font it is drawn with")
      .field<&SdfText::color>("color")
          .about("the text colour, [r, g, b, a]");
}

}  // namespace exhibit
