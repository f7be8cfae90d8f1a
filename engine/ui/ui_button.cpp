/*
 * Funnels a pointer click and a submit into `click()`, which records the view, runs the authored
 * calls and then the listeners.
 */
#include "engine/ui/ui_button.h"

#include "engine/core/scene.h"
#include "engine/ui/ui_layout.h"

#include "engine/core/type_builder.h"

namespace exhibit {

void UiButton::click() {
  // The view is set before the calls run, so a handler that reads `UiLayout::view` already sees
  // this button's id.
  if (view)
    if (UiLayout* layout = scene().service<UiLayout>()) layout->setView(gameObject().id());
  onClick.invoke();
  // The size is read again each round, so a listener added during the loop still runs in this
  // click.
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
      .field<&UiButton::view>("view")
          .about("true: the button switches the module's view; its click makes it the current view, which the web player keeps across a reload")
      .op<&UiButton::OnPointerClick>("OnPointerClick")
      .op<&UiButton::OnSubmit>("OnSubmit");
}

}  // namespace exhibit
