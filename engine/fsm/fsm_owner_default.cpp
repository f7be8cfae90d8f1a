/*
 * Converts an action's object choice to and from scene-file JSON, handling "owner" and null itself
 * and passing references on to the conversion of FsmGameObject.
 */
#include "engine/fsm/fsm_owner_default.h"

namespace exhibit {

const ValueType& ValueTraits<FsmOwnerDefault>::type() {
  static const ValueType t{
      "owner-or-specified object",
      [](const void* src, Json& out) {
        auto* o = static_cast<const FsmOwnerDefault*>(src);
        if (o->mode_ == FsmOwnerDefault::Mode::Owner) out = "owner";
        else if (o->mode_ == FsmOwnerDefault::Mode::None) out = nullptr;
        else ValueTraits<FsmGameObject>::type().read(&o->object_, out);
      },
      [](void* dst, const Json& in, ValueIo& io) {
        auto* o = static_cast<FsmOwnerDefault*>(dst);
        if (in.is_null()) {
          o->clear();
          return true;
        }
        if (in.is_string() && in.get_ref<const std::string&>() == "owner") {
          *o = FsmOwnerDefault::owner();
          return true;
        }
        // "#12" and {"var": "target"} count as references; "door", "" and 5 do not, and get an
        // error that also lists "owner".
        bool reference = (in.is_string() && !in.get_ref<const std::string&>().empty() &&
                          in.get_ref<const std::string&>()[0] == '#') ||
                         (in.is_object() && in.contains("var"));
        if (!reference) {
          io.error("expected \"owner\", \"#id\", {\"var\": \"name\"} of a sceneObject variable, or null");
          return false;
        }
        // Filled as a local first, so a reference that fails to convert leaves the field's earlier
        // mode and object unchanged.
        FsmGameObject object;
        if (!ValueTraits<FsmGameObject>::type().write(&object, in, io)) return false;
        *o = FsmOwnerDefault::specified(std::move(object));
        return true;
      }};
  return t;
}

}  // namespace exhibit
