/*
 * Registers the sprite's colour for scene data, and beside it an alpha property with no storage of
 * its own: it reads and writes the fourth component of that same colour.
 */
#include "engine/widgets/sprite.h"

#include "engine/core/type_builder.h"

namespace exhibit {

void Sprite::describe(TypeBuilder<Sprite>& t) {
  t.name("engine.Sprite")
      .base<Component>()
      .field<&Sprite::color>("color")
          .about("the tint of the sprite, [r, g, b, a]")
      .property(
          "alpha", [](const Sprite& s) { Json out; ValueTraits<float>::type().read(&s.color.a, out); return out; },
          [](Sprite& s, const Json& in, ValueIo& io) {
            return ValueTraits<float>::type().write(&s.color.a, in, io);
          },
          false)
          .about("the opacity, 0 to 1");
}

}  // namespace exhibit
