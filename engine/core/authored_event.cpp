#include "engine/core/authored_event.h"

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"

namespace exhibit {

void AuthoredEvent::invoke(const Arg& dynamicArg) const {
  for (const AuthoredCall& call : calls) {
    GameObject* target = call.target.get();
    if (!target) continue;  // target destroyed since load: skipped
    const Arg& arg = call.hasArg ? call.arg : dynamicArg;
    Scene& scene = target->scene();
    if (call.typeName.empty()) {
      bool any = false;
      const size_t count = target->components().size();
      for (size_t i = 0; i < count && i < target->components().size(); ++i) {
        Component* c = target->components()[i].get();
        if (c->type()->findOp(call.op)) {
          any = true;
          scene.call(*c, call.op, arg);
        }
      }
      if (!any) scene.log().error("No component of '" + target->name + "' has an operation '" + call.op + "'");
    } else {
      const TypeInfo* type = Registry::global().find(call.typeName);
      Component* c = type ? target->getComponent(*type) : nullptr;
      if (!c) {
        scene.log().error("'" + target->name + "' has no component '" + call.typeName + "'");
        continue;
      }
      scene.call(*c, call.op, arg);
    }
  }
}

const ValueType& ValueTraits<AuthoredEvent>::type() {
  static const ValueType t{
      "authored event",
      [](const void* src, Json& out) {
        out = Json::array();
        for (const AuthoredCall& c : static_cast<const AuthoredEvent*>(src)->calls) {
          Json j = Json::object();
          GameObject* o = c.target.get();
          j["target"] = o ? Json(o->refText()) : Json(nullptr);
          j["call"] = c.typeName.empty() ? c.op : c.typeName + "." + c.op;
          if (c.hasArg) {
            if (auto* b = std::get_if<bool>(&c.arg)) j["arg"] = *b;
            else if (auto* i = std::get_if<int>(&c.arg)) j["arg"] = *i;
            else if (auto* f = std::get_if<float>(&c.arg)) j["arg"] = *f;
            else if (auto* s = std::get_if<std::string>(&c.arg)) j["arg"] = *s;
          }
          out.push_back(std::move(j));
        }
      },
      [](void* dst, const Json& in, ValueIo& io) {
        if (!in.is_array()) {
          io.error("expected an array of calls [{\"target\": \"#id\", \"call\": \"Op\"}]");
          return false;
        }
        AuthoredEvent event;
        const std::string base = io.path;
        bool ok = true;
        for (size_t i = 0; i < in.size(); ++i) {
          io.path = detail::childPath(base, i);
          const Json& entry = in[i];
          if (!entry.is_object()) {
            io.error("expected a call {\"target\": \"#id\", \"call\": \"Op\"}");
            ok = false;
            continue;
          }
          AuthoredCall call;
          bool entryOk = true;
          for (auto it = entry.begin(); it != entry.end(); ++it) {
            const std::string& key = it.key();
            if (!key.empty() && key[0] == '_') continue;
            if (key != "target" && key != "call" && key != "arg") {
              io.path = detail::childPath(detail::childPath(base, i), key);
              std::string near = nearestName(key, {"target", "call", "arg"});
              io.error("unknown key '" + key + "'" + (near.empty() ? "" : "; did you mean '" + near + "'?"));
              entryOk = false;
            }
          }
          io.path = detail::childPath(base, i);
          if (!entry.contains("target") || !entry.contains("call") || !entry["call"].is_string()) {
            io.error("a call needs \"target\" and \"call\"");
            ok = false;
            continue;
          }
          io.path = detail::childPath(detail::childPath(base, i), "target");
          if (!ValueTraits<Ref<GameObject>>::type().write(&call.target, entry["target"], io)) entryOk = false;
          std::string name = entry["call"].get<std::string>();
          if (auto dot = name.rfind('.'); dot != std::string::npos) {
            call.typeName = name.substr(0, dot);
            call.op = name.substr(dot + 1);
          } else {
            call.op = name;
          }
          io.path = detail::childPath(detail::childPath(base, i), "call");
          GameObject* target = call.target.get();
          if (entryOk && target) {
            const TypeInfo* type = nullptr;
            if (!call.typeName.empty()) {
              type = Registry::global().find(call.typeName);
              if (!type) {
                io.error("unknown type '" + call.typeName + "'");
                entryOk = false;
              }
            }
            // Components are all created before fields are filled, so the
            // target's operations can be checked now.
            bool found = false;
            for (auto& c : target->components())
              if ((!type || c->type()->isA(type)) && c->type()->findOp(call.op)) found = true;
            if (entryOk && !found) {
              io.error("no component of '" + target->name + "' has an operation '" + call.op + "'");
              entryOk = false;
            }
          }
          if (entry.contains("arg")) {
            call.hasArg = true;
            call.arg = argFromJson(entry["arg"]);
          }
          if (entryOk) event.calls.push_back(std::move(call));
          ok = ok && entryOk;
        }
        io.path = base;
        if (ok) *static_cast<AuthoredEvent*>(dst) = std::move(event);
        return ok;
      }};
  return t;
}

}  // namespace exhibit
