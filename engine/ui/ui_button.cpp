#include "engine/ui/ui_button.h"

#include "engine/core/type_builder.h"

namespace exhibit {

void UiButton::click() {
  onClick.invoke();
  for (size_t i = 0; i < listeners_.size(); ++i)
    if (Component* owner = listeners_[i].owner.get()) listeners_[i].listener(*owner);
}

void UiButton::addListener(Component& owner, Listener listener) {
  if (listener) listeners_.push_back({Ref<Component>(&owner), listener});
}

void UiButton::OnPointerClick(const PointerEventData&) { click(); }

void UiButton::OnSubmit(const PointerEventData&) { click(); }

void UiButton::describe(TypeBuilder<UiButton>& t) {
  t.name("engine.UiButton")
      .base<Component>()
      .field<&UiButton::onClick>("onClick")
          .about("the calls made when the button is clicked")
      .op<&UiButton::OnPointerClick>("OnPointerClick")
      .op<&UiButton::OnSubmit>("OnSubmit");
}

}  // namespace exhibit
