#include "behaviour/common/object_group.h"

namespace exhibit {

void setGroupActive(const ObjectGroup& group, bool active) {
  // Indexing rather than iterators: an activation hook may not resize the
  // group, but it may destroy elements, which the Ref check then skips.
  for (size_t i = 0; i < group.size(); ++i)
    if (GameObject* o = group[i].get()) o->setActive(active);
}

void showGroup(const ObjectGroup& group) { setGroupActive(group, true); }
void hideGroup(const ObjectGroup& group) { setGroupActive(group, false); }

}  // namespace exhibit
