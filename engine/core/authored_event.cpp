/*
 * Reads, writes and runs the lists of calls in scene data. Reading checks each entry, splits its
 * name into type and operation, and stores in call.resolved, for each component type considered on
 * the target, the operation and its converted argument. invoke looks there first and calls through
 * callResolved; a component type without an entry goes through scene.call by name. Reading carries
 * on past a bad entry so that later ones are checked too, but then leaves the destination as it
 * was.
 */
#include "engine/core/authored_event.h"

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"

namespace exhibit {

namespace {
// Calls a resolved operation; the argument is converted here only when it
// comes from the invoker (the authored one was converted at load).
void callResolved(Component& c, const AuthoredCall& call, const AuthoredOp& r, const Arg& dynamicArg) {
  if (call.hasArg) {
    // The operation may be declared by a base of the component's type, so the object pointer is
    // obtained through the declaring type, not through c's own.
    r.op->invoke(r.owner->self(&c), r.arg);
    return;
  }
  Arg coerced;
  if (!coerceArg(dynamicArg, r.op->arg, coerced)) {
    c.scene().log().error("Operation '" + call.op + "' of '" + r.type->name + "' takes " + argKindName(r.op->arg) +
                          ", not " + argToString(dynamicArg));
    return;
  }
  r.op->invoke(r.owner->self(&c), coerced);
}
}  // namespace

void AuthoredEvent::invoke(const Arg& dynamicArg) const {
  for (const AuthoredCall& call : calls) {
    GameObject* target = call.target.get();
    if (!target) continue;  // target destroyed since load: skipped
    // Only the calls by name use this choice; callResolved makes its own between the converted
    // argument and dynamicArg.
    const Arg& arg = call.hasArg ? call.arg : dynamicArg;
    Scene& scene = target->scene();
    if (call.typeName.empty()) {
      bool any = false;
      // An operation may add or remove components. The count taken here keeps those added at the
      // end out of this pass, and the fresh size test in the loop stops the index running past a
      // list that has shrunk.
      const size_t count = target->components().size();
      for (size_t i = 0; i < count && i < target->components().size(); ++i) {
        Component* c = target->components()[i].get();
        if (const AuthoredOp* r = call.find(c->type())) {
          // An entry with a null operation records that this type was searched at load and has
          // none, so no search by name follows.
          if (!r->op) continue;
          any = true;
          callResolved(*c, call, *r, dynamicArg);
        } else if (c->type()->findOp(call.op)) {  // added after loading
          any = true;
          scene.call(*c, call.op, arg);
        }
      }
      if (!any) scene.log().error("No component of '" + target->name + "' has an operation '" + call.op + "'");
    } else {
      // Calls built in code, not loaded, name their type only.
      const TypeInfo* type = call.type ? call.type : Registry::global().find(call.typeName);
      Component* c = type ? target->getComponent(*type) : nullptr;
      if (!c) {
        scene.log().error("'" + target->name + "' has no component '" + call.typeName + "'");
        continue;
      }
      // Entries are kept by a component's exact type, which may derive from the type the call
      // names, so the search uses c->type().
      const AuthoredOp* r = call.find(c->type());
      if (r && r->op) callResolved(*c, call, *r, dynamicArg);
      else scene.call(*c, call.op, arg);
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
          // A target that has since been destroyed is written as null.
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
        // io.path is moved to the part being checked so that errors point at it. Each round
        // rebuilds it from this base, which also covers the early continues, and it is restored
        // before returning.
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
            // Keys that begin with an underscore, such as "_note", are accepted and ignored.
            if (!key.empty() && key[0] == '_') continue;
            if (key != "target" && key != "call" && key != "arg") {
              io.path = detail::childPath(detail::childPath(base, i), key);
              std::string near = nearestName(key, {"target", "call", "arg"});
              io.errorAtKey("unknown key '" + key + "'" + (near.empty() ? "" : "; did you mean '" + near + "'?"));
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
          // The last dot divides the name because type names contain dots themselves:
          // "engine.AudioSource.Play" gives the type "engine.AudioSource" and the operation
          // "Play".
          if (auto dot = name.rfind('.'); dot != std::string::npos) {
            call.typeName = name.substr(0, dot);
            call.op = name.substr(dot + 1);
          } else {
            call.op = name;
          }
          io.path = detail::childPath(detail::childPath(base, i), "call");
          // Catches "Play.", which leaves no operation, and ".Play", whose empty type would
          // otherwise mean every component of the target.
          if (call.op.empty() || (name.find('.') != std::string::npos && call.typeName.empty())) {
            io.error("expected \"Op\" or \"Type.Op\" naming an operation, found \"" + name + "\"");
            entryOk = false;
          }
          if (entry.contains("arg")) {
            const Json& a = entry["arg"];
            if (!a.is_null() && !a.is_boolean() && !a.is_number() && !a.is_string()) {
              io.path = detail::childPath(detail::childPath(base, i), "arg");
              io.error(std::string("expected \"arg\" as a bool, a number, a text or null, found ") +
                       (a.is_array() ? "an array" : "an object"));
              entryOk = false;
            } else {
              // An explicit null counts as an argument too: the operation then gets none,
              // converted to its kind, instead of the invoker's value.
              call.hasArg = true;
              // A whole number beyond a 32-bit int stays a number (a float).
              const bool bigWhole = a.is_number_integer() && (a.get<double>() < -2147483648.0 || a.get<double>() > 2147483647.0);
              call.arg = bigWhole ? Arg(a.get<float>()) : argFromJson(a);
            }
            io.path = detail::childPath(detail::childPath(base, i), "call");
          }
          GameObject* target = call.target.get();
          // An entry whose target gave no object but also no error skips these checks and is still
          // stored; invoke passes over it.
          if (entryOk && target) {
            const TypeInfo* type = nullptr;
            if (!call.typeName.empty()) {
              type = Registry::global().find(call.typeName);
              if (!type || type->category != &kComponentCategory) {
                std::string near = type ? std::string() : Registry::global().nearest(call.typeName, kComponentCategory);
                io.error((type ? "'" + call.typeName + "' is not a component type" : "unknown component type '" + call.typeName + "'") +
                         (near.empty() ? std::string() : "; did you mean '" + near + "'?"));
                entryOk = false;
              }
            }
            // Components are all created before fields are filled, so the
            // target's operations (and the argument they take) can be checked now.
            call.type = type;
            bool found = false;
            std::vector<std::string> opNames;
            for (auto& c : target->components()) {
              if (type && !c->type()->isA(type)) continue;
              // Names are gathered along the whole base chain, since inherited operations can be
              // called too; they serve only the "did you mean" hint.
              for (const TypeInfo* t = c->type(); t; t = t->base)
                for (const OpInfo& o : t->ops) opNames.push_back(o.name);
              const OpInfo* op = c->type()->findOp(call.op);
              AuthoredOp* resolved = nullptr;
              // Two components of one type share a single entry, and only the first fills it. The
              // pointer into the vector is used within this round only, as a later push_back may
              // move the entries.
              if (!call.find(c->type())) {
                call.resolved.push_back({c->type(), op, op ? c->type()->ownerOf(op) : nullptr, {}});
                resolved = &call.resolved.back();
              }
              if (!op) continue;
              found = true;
              // found is set before this test, so an entry already in error does not also get the
              // "no operation" message, and its argument is reported at most once.
              if (!call.hasArg || !entryOk) continue;
              Arg coerced;
              const float* f = std::get_if<float>(&call.arg);
              // The upper bound is exclusive because 2147483647 rounds to 2147483648 as a float,
              // which no int holds, while -2147483648 is exact. An authored 3000000000 is thus
              // refused for an Int operation but can go to a Float one.
              const bool fitsInt = !f || (*f >= -2147483648.0f && *f < 2147483648.0f);
              if (!coerceArg(call.arg, op->arg, coerced) || (op->arg == ArgKind::Int && !fitsInt)) {
                io.path = detail::childPath(detail::childPath(base, i), "arg");
                io.error("the operation '" + call.op + "' of '" + c->type()->name + "' takes " + argKindName(op->arg) +
                         ", not " + argToString(call.arg));
                io.path = detail::childPath(detail::childPath(base, i), "call");
                entryOk = false;
              } else if (resolved) {
                resolved->arg = std::move(coerced);
              }
            }
            // When io reports a lost component on this target, the entry still fails, but without
            // a message about the operation here.
            if (entryOk && !found && io.lostComponent(*target)) {
              entryOk = false;
            } else if (entryOk && !found) {
              std::string near = nearestName(call.op, opNames);
              io.error((type ? "no " + type->name + " of '" + target->name + "'" : "no component of '" + target->name + "'") +
                       " has an operation '" + call.op + "'" +
                       (near.empty() ? std::string() : "; did you mean '" + near + "'?"));
              entryOk = false;
            }
          }
          if (entryOk) event.calls.push_back(std::move(call));
          ok = ok && entryOk;
        }
        io.path = base;
        // One bad entry among three means none is stored, and the event keeps its previous calls.
        if (ok) *static_cast<AuthoredEvent*>(dst) = std::move(event);
        return ok;
      }};
  return t;
}

}  // namespace exhibit
