#include "engine/ui/ui_button.h"

#include "engine/core/type_builder.h"

namespace exhibit {

void UiButton::OnPointerClick(const PointerEventData&) { onClick.invoke(); }

void UiButton::OnSubmit(const PointerEventData&) { onClick.invoke(); }

void UiButton::describe(TypeBuilder<UiButton>& t) {
  t.name("engine.UiButton")
      .base<Component>()
      .field<&UiButton::onClick>("onClick")
      .op<&UiButton::OnPointerClick>("OnPointerClick")
      .op<&UiButton::OnSubmit>("OnSubmit");
}

}  // namespace exhibit
