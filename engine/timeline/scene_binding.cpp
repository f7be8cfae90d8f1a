#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/timeline/exposed_resolver.h"

namespace exhibit {

// "#id" binds the object, "#id:Type" one of its components. Reads back in
// the same form, so a path that rewrites a bindings map keeps the type.
const ValueType& ValueTraits<SceneBinding>::type() {
  static const ValueType t{
      "binding",
      [](const void* src, Json& out) {
        const auto& b = *static_cast<const SceneBinding*>(src);
        if (Component* c = b.component.get()) out = c->gameObject().refText() + ":" + c->type()->name;
        else if (GameObject* o = b.object.get()) out = o->refText();
        else out = nullptr;
      },
      [](void* dst, const Json& in, ValueIo& io) {
        auto& b = *static_cast<SceneBinding*>(dst);
        if (in.is_null()) {
          b = {};
          return true;
        }
        if (!in.is_string()) {
          io.error("expected \"#id\" or \"#id:Type\"");
          return false;
        }
        const std::string& text = in.get_ref<const std::string&>();
        if (text.find(':') == std::string::npos) {
          GameObject* o = io.resolveObject(text);
          if (!o) return false;
          b = SceneBinding::of(o);
          return true;
        }
        Component* c = detail::resolveComponent(in, io, TypeOf<Component>::info);
        if (!c) return false;
        b = SceneBinding::of(c);
        return true;
      }};
  return t;
}

}  // namespace exhibit
