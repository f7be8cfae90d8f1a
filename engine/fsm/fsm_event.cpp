/*
 * Converts an event to and from scene-file JSON, keeping null (no event) and "" (the empty name)
 * distinct in both directions.
 */
#include "engine/fsm/fsm_event.h"

namespace exhibit {

const ValueType& ValueTraits<FsmEvent>::type() {
  static const ValueType t{"state-machine event",
                           [](const void* src, Json& out) {
                             auto* e = static_cast<const FsmEvent*>(src);
                             out = e->name_ ? Json(*e->name_) : Json(nullptr);
                           },
                           [](void* dst, const Json& in, ValueIo& io) {
                             auto* e = static_cast<FsmEvent*>(dst);
                             if (in.is_null()) {
                               e->name_.reset();
                               return true;
                             }
                             // Numbers, objects and the like fail here before name_ is touched, so
                             // a rejected write leaves the previous event in place.
                             if (!in.is_string()) {
                               io.error("expected an event name as text (\"\" for the empty name) or null for none");
                               return false;
                             }
                             // "" is stored as a present but empty name, so it reads back as ""
                             // and not null.
                             e->name_ = in.get<std::string>();
                             return true;
                           }};
  return t;
}

}  // namespace exhibit
