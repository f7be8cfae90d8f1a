#pragma once
#include <string>

#include "engine/core/component.h"

namespace exhibit {

// engine.AccessibleName: what a keyboard or screen-reader learner hears for
// an object that has no text of its own to read (a part of a model, a drop
// place shown as "?"), in the lists a player offers in place of a tap or a
// drag. Data only: the web player reads it. `key` is a key of the module's
// texts, read in the current language when the scene has a localization
// manager; `text` is used when there is no key or it is not found.
class AccessibleName : public Component {
 public:
  std::string key;
  std::string text;

  static void describe(TypeBuilder<AccessibleName>& t);
};

}  // namespace exhibit
