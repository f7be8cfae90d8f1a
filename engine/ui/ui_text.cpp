/*
 * Describes the text component's fields for the type system by name, with fontSize alone marked
 * finite; it does no drawing or measuring.
 */
#include "engine/ui/ui_text.h"

#include "engine/core/type_builder.h"
#include "engine/render/font.h"

namespace exhibit {

void UiText::describe(TypeBuilder<UiText>& t) {
  t.name("engine.UiText")
      .base<Component>()
      .field<&UiText::text>("text")
      .field<&UiText::font>("font")
      .field<&UiText::color>("color")
      .field<&UiText::raycastTarget>("raycastTarget")
      .field<&UiText::fontSize>("fontSize").finite();
}

}  // namespace exhibit
