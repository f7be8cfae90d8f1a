#include "behaviour/learning/clickarrow.h"

#include "engine/timeline/director.h"

namespace exhibit {

void Clickarrow::OnClick() {
  Director* d = mdirector.get();
  if (!d) return;
  // Seek and show the step's frame, play from there, and seek once more so
  // that a director that was already playing also lands on the step.
  d->setTime(mtime);
  d->evaluate();
  d->play();
  d->setTime(mtime);
  d->evaluate();
}

void Clickarrow::describe(TypeBuilder<Clickarrow>& t) {
  using C = Clickarrow;
  t.name("Clickarrow").base<Component>()
      .field<&C::mdirector>("mdirector")
          .about("the timeline to step")
      .field<&C::mtime>("mtime")
          .about("the time to jump to")
      .op<&C::OnClick>("OnClick");
}

}  // namespace exhibit
