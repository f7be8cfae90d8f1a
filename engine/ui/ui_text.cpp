#include "engine/ui/ui_text.h"

#include "engine/core/type_builder.h"
#include "engine/render/font.h"

namespace exhibit {

void UiText::describe(TypeBuilder<UiText>& t) {
  t.name("engine.UiText")
      .base<Component>()
      .field<&UiText::text>("text")
          .about("the text shown")
      .field<&UiText::font>("font")
          .about("the font it is drawn with")
      .field<&UiText::color>("color")
          .about("the text colour, [r, g, b, a]")
      .field<&UiText::raycastTarget>("raycastTarget")
          .about("true: the text catches pointer events")
      .field<&UiText::fontSize>("fontSize")
          .about("the font size in pixels").finite();
}

}  // namespace exhibit
