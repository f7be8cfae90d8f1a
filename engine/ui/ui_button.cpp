#include "engine/ui/ui_button.h"

#include "engine/core/scene.h"
#include "engine/ui/ui_layout.h"

#include "engine/core/type_builder.h"

namespace exhibit {

void UiButton::click() {
  if (view)
    if (UiLayout* layout = scene().service<UiLayout>()) layout->setView(gameObject().id);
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
      .field<&UiButton::view>("view")
      .op<&UiButton::OnPointerClick>("OnPointerClick")
      .op<&UiButton::OnSubmit>("OnSubmit");
}

}  // namespace exhibit
