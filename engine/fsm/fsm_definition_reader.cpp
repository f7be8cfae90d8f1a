/*
 * Builds a state machine from its scene JSON and, once the scene runs, accepts new variable values
 * only. During loading, the first structure key to arrive makes `write` read the whole entry in
 * dependency order, and a flag on the machine turns the calls for the other keys into no-ops. The
 * read methods go on after an error so that one pass reports as many problems as it can, which
 * means a failed read can leave a partly filled machine. They move io_.path to the element at hand
 * so that messages point there.
 */
#include "engine/fsm/fsm_definition_reader.h"

#include <algorithm>

#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/data/json_document.h"
#include "engine/data/scene_load_context.h"
#include "engine/fsm/state_machine.h"

namespace exhibit {

namespace {

bool isComment(const std::string& key) { return !key.empty() && key[0] == '_'; }

std::string suggest(const std::string& near) { return near.empty() ? "" : "; did you mean '" + near + "'?"; }

std::string list(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// The four keys in the order they must be read: variables before the actions
// that name them, states before the transitions and the start that name them.
const std::vector<std::string>& structureKeys() {
  static const std::vector<std::string> keys = {"variables", "states", "globalTransitions", "start"};
  return keys;
}

}  // namespace

// Entry point for writes to the structure fields. False means at least one error was reported
// through `io`.
bool FsmDefinitionReader::write(StateMachine& machine, const std::string& key, const Json& value, ValueIo& io) {
  FsmDefinitionReader reader(machine, io);
  // After loading, states and transitions are fixed. Variables go through writeValues, which
  // expects plain {NAME: VALUE} pairs instead of the {"type", "value"} definitions used in the
  // file.
  if (!machine.scene().loading()) {
    if (key == "variables") return reader.writeValues(value);
    io.error("'" + key + "' of a state machine is authored in the scene file and cannot change while the scene runs");
    return false;
  }
  // An earlier key of this entry already triggered the full read, and its result was returned
  // there. Reading again would add the states and variables a second time.
  if (machine.definitionRead_) return true;

  // The component's whole entry: the fields the loader is filling.
  const std::string here = io.path;
  // Cuts the last segment, so a path ending in "/components/1/states" becomes one ending in
  // "/components/1".
  const std::string entryPointer = here.substr(0, here.rfind('/'));
  const Json* entry = nullptr;
  if (auto* ctx = dynamic_cast<SceneLoadContext*>(&io)) entry = ctx->filling();
  // Comparing addresses proves that `value` is the very node inside the entry being filled, not an
  // equal value from elsewhere. Without that proof only the given key is read, and the caller is
  // responsible for the order.
  if (!entry || !entry->is_object() || !entry->contains(key) || &entry->at(key) != &value)
    return reader.readKey(key, value);

  // Set before reading, so that a read with errors is not repeated for the next key.
  machine.definitionRead_ = true;
  // The name may come later in the entry; messages below already use it.
  if (entry->contains("name") && entry->at("name").is_string()) machine.name = entry->at("name").get<std::string>();
  bool ok = true;
  for (const std::string& k : structureKeys()) {
    if (!entry->contains(k)) continue;
    io.path = pointerChild(entryPointer, k);
    // readKey stands left of && so that it still runs after an earlier key has failed. The same
    // order is used throughout the readers below.
    ok = reader.readKey(k, entry->at(k)) && ok;
  }
  // Without a usable "start", the first state added becomes the start. A machine with no states
  // keeps its negative start.
  if (machine.start_ < 0 && !machine.states_.empty()) machine.start_ = 0;
  io.path = here;
  return ok;
}

// Any key other than the first three is taken as "start". The -1 tells readTransitions to add
// global transitions.
bool FsmDefinitionReader::readKey(const std::string& key, const Json& value) {
  if (key == "variables") return readVariables(value);
  if (key == "states") return readStates(value);
  if (key == "globalTransitions") return readTransitions(value, -1);
  return readStart(value);
}

// Reports a problem with a key. Only a SceneLoadContext has its own call for this; for other
// ValueIo kinds the path is swapped for one ordinary error and then restored.
void FsmDefinitionReader::keyError(const std::string& pointer, const std::string& message) {
  if (auto* ctx = dynamic_cast<SceneLoadContext*>(&io_)) {
    ctx->keyError(pointer, message);
    return;
  }
  std::string saved = io_.path;
  io_.path = pointer;
  io_.error(message);
  io_.path = saved;
}

// Adds each well-formed variable and skips each faulty one after reporting it, so the result is
// false even though the good ones were added.
bool FsmDefinitionReader::readVariables(const Json& in) {
  if (!in.is_object()) {
    io_.error("expected an object of variables {NAME: {\"type\": T, \"value\": V}}");
    return false;
  }
  static const std::vector<std::string> keys = {"type", "value", "enumType"};
  const std::string base = io_.path;
  bool ok = true;
  for (auto it = in.begin(); it != in.end(); ++it) {
    const std::string& name = it.key();
    if (isComment(name)) continue;
    const std::string at = pointerChild(base, name);
    io_.path = at;
    const Json& def = it.value();
    if (!def.is_object()) {
      io_.error("expected a variable {\"type\": T, \"value\": V} (types: " + list(fsmVarTypeNames()) + ")");
      ok = false;
      continue;
    }
    // `good` covers this variable alone, while `ok` covers the whole object. Unknown keys clear
    // `good` without leaving the loop body, so type and value errors are reported in the same
    // pass.
    bool good = true;
    for (auto k = def.begin(); k != def.end(); ++k)
      if (!isComment(k.key()) && std::find(keys.begin(), keys.end(), k.key()) == keys.end()) {
        keyError(pointerChild(at, k.key()),
                 "unknown key '" + k.key() + "' of a variable" + suggest(nearestName(k.key(), keys)));
        good = false;
      }
    FsmVariable v;
    v.name = name;
    if (!def.contains("type") || !def["type"].is_string()) {
      // A "type" of the wrong kind is marked at its own position; a missing one can only be marked
      // at the variable.
      if (def.contains("type")) io_.path = pointerChild(at, "type");
      io_.error("a variable needs a \"type\": one of " + list(fsmVarTypeNames()));
      ok = false;
      continue;
    }
    io_.path = pointerChild(at, "type");
    const std::string& typeName = def["type"].get_ref<const std::string&>();
    if (!fsmVarTypeFromName(typeName, v.type)) {
      io_.error("unknown variable type '" + typeName + "'" + suggest(nearestName(typeName, fsmVarTypeNames())) +
                " (types: " + list(fsmVarTypeNames()) + ")");
      ok = false;
      continue;
    }
    // The enum type must be resolved before the value is read, because fsmValueFromJson receives
    // it.
    if (v.type == FsmVarType::Enum) {
      if (!def.contains("enumType") || !def["enumType"].is_string()) {
        io_.path = def.contains("enumType") ? pointerChild(at, "enumType") : at;
        io_.error("an enum variable needs an \"enumType\": one of " + list(fsmEnumNames()));
        ok = false;
        continue;
      }
      io_.path = pointerChild(at, "enumType");
      const std::string& enumName = def["enumType"].get_ref<const std::string&>();
      v.enumType = findFsmEnum(enumName);
      if (!v.enumType) {
        io_.error("unknown enumType '" + enumName + "'" + suggest(nearestName(enumName, fsmEnumNames())) +
                  " (known: " + list(fsmEnumNames()) + ")");
        ok = false;
        continue;
      }
    } else if (def.contains("enumType")) {
      keyError(pointerChild(at, "enumType"), "\"enumType\" is only for variables of type \"enum\"");
      good = false;
    }
    // A missing or null "value" leaves v.value as FsmVariable initialises it.
    if (def.contains("value") && !def["value"].is_null()) {
      io_.path = pointerChild(at, "value");
      good = fsmValueFromJson(v.type, v.enumType, def["value"], io_, v.value) && good;
    }
    if (!good) {
      ok = false;
      continue;
    }
    machine_.addVariable(std::move(v));
  }
  io_.path = base;
  return ok;
}

bool FsmDefinitionReader::readStates(const Json& in) {
  if (!in.is_object()) {
    io_.error("expected an object of states {NAME: {\"actions\": [...], \"transitions\": {EVENT: STATE}}}");
    return false;
  }
  // Every name first, so transitions may lead to states listed later.
  std::vector<int> indices;
  // Note keys get -1 to keep `indices` in step with the second loop, which walks the same object
  // in the same order.
  for (auto it = in.begin(); it != in.end(); ++it)
    indices.push_back(isComment(it.key()) ? -1 : machine_.addState(it.key()));
  const std::string base = io_.path;
  bool ok = true;
  size_t i = 0;
  for (auto it = in.begin(); it != in.end(); ++it, ++i) {
    if (indices[i] < 0) continue;
    io_.path = pointerChild(base, it.key());
    ok = readState(indices[i], it.value()) && ok;
  }
  io_.path = base;
  return ok;
}

// Reads the actions and then the transitions of a state that already exists. An error in one part
// does not stop the other from being read.
bool FsmDefinitionReader::readState(int state, const Json& in) {
  if (!in.is_object()) {
    io_.error("expected a state {\"actions\": [...], \"transitions\": {EVENT: STATE}}");
    return false;
  }
  static const std::vector<std::string> keys = {"actions", "transitions"};
  const std::string at = io_.path;
  bool ok = true;
  for (auto k = in.begin(); k != in.end(); ++k)
    if (!isComment(k.key()) && std::find(keys.begin(), keys.end(), k.key()) == keys.end()) {
      keyError(pointerChild(at, k.key()), "unknown key '" + k.key() + "' of a state" + suggest(nearestName(k.key(), keys)));
      ok = false;
    }
  if (in.contains("actions")) {
    const Json& actions = in["actions"];
    io_.path = pointerChild(at, "actions");
    if (!actions.is_array()) {
      io_.error("expected an array of actions [{\"type\": ActionType, FIELD: VALUE}, ...]");
      ok = false;
    } else {
      const std::string listAt = io_.path;
      for (size_t i = 0; i < actions.size(); ++i) {
        io_.path = pointerChild(listAt, i);
        ok = readAction(state, actions[i]) && ok;
      }
    }
  }
  if (in.contains("transitions")) {
    io_.path = pointerChild(at, "transitions");
    ok = readTransitions(in["transitions"], state) && ok;
  }
  io_.path = at;
  return ok;
}

// Creates an action of the named type, hands it to the machine and then fills its fields. An
// action with an unusable type is not added, but one whose fields fail to read stays in the state
// and the result is false.
bool FsmDefinitionReader::readAction(int state, const Json& in) {
  if (!in.is_object()) {
    io_.error("expected an action {\"type\": ActionType, FIELD: VALUE}");
    return false;
  }
  if (!in.contains("type") || !in["type"].is_string()) {
    if (in.contains("type")) io_.path = pointerChild(io_.path, "type");
    io_.error("an action needs a \"type\" naming its class, such as \"engine.fsm.LogAction\"");
    return false;
  }
  const std::string at = io_.path;
  const std::string& typeName = in["type"].get_ref<const std::string&>();
  io_.path = pointerChild(at, "type");
  const TypeInfo* type = nullptr;
  if (auto* ctx = dynamic_cast<SceneLoadContext*>(&io_)) {
    // The loader's own lookup is used when there is one; a null result ends the read below with no
    // further message from here.
    type = ctx->typeByName(typeName, kActionCategory);
  } else {
    type = Registry::global().find(typeName);
    // Categories are compared by address, which works because kActionCategory is an inline
    // variable and so is one object across the program. A type without a create function cannot be
    // instantiated and is refused too.
    if (!type || type->category != &kActionCategory || !type->create) {
      io_.error("unknown state action type '" + typeName + "'" +
                suggest(Registry::global().nearest(typeName, kActionCategory)));
      type = nullptr;
    }
  }
  if (!type) {
    io_.path = at;
    return false;
  }
  std::unique_ptr<Reflected> made = type->create();
  // The cast is tried while `made` still owns the object, so the early return below frees it.
  // Ownership moves to `owned` only after it succeeds.
  auto* raw = dynamic_cast<FsmAction*>(made.get());
  if (!raw) {
    io_.error("'" + typeName + "' is registered as a state action but does not derive from the action base");
    io_.path = at;
    return false;
  }
  made.release();
  std::unique_ptr<FsmAction> owned(raw);
  owned->setType(type);
  FsmAction& action = machine_.addAction(state, std::move(owned));
  // Defaults must be in place before the fields are read, because fill touches only the keys
  // present. An AddIntAction without "add" therefore adds 1.
  action.reset();
  io_.path = at;
  bool ok = fill(action, *type, in);
  io_.path = at;
  return ok;
}

// Writes JSON fields into a reflected object. The loader's context has its own fill, told to
// ignore "type"; the loop below does the same job for other ValueIo kinds.
bool FsmDefinitionReader::fill(Reflected& object, const TypeInfo& type, const Json& fields) {
  if (auto* ctx = dynamic_cast<SceneLoadContext*>(&io_)) return ctx->fill(object, type, fields, {"type"});
  const std::string base = io_.path;
  Reflected* previous = io_.holder;
  // The holder names the object being filled while its values are written, and the previous one is
  // restored for the enclosing object.
  io_.holder = &object;
  bool ok = true;
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    if (it.key() == "type" || isComment(it.key())) continue;
    io_.path = pointerChild(base, it.key());
    const FieldInfo* f = type.findField(it.key());
    // A field without an address function has no storage to write to, so it is reported like an
    // unknown one.
    if (!f || !f->address) {
      io_.error("unknown field '" + it.key() + "' of '" + type.name + "'" + suggest(nearestName(it.key(), type.fieldNames())));
      ok = false;
      continue;
    }
    // ownerOf(f)->self adjusts the pointer to the class that declares the field, which matters for
    // inherited fields.
    ok = f->type->write(f->address(type.ownerOf(f)->self(&object)), it.value(), io_) && ok;
  }
  io_.holder = previous;
  io_.path = base;
  return ok;
}

// Resolves a state name to its index, or reports the problem and returns -1. States must have been
// added before this is called.
int FsmDefinitionReader::targetState(const Json& in) {
  if (!in.is_string()) {
    io_.error("expected the name of a state");
    return -1;
  }
  const std::string& name = in.get_ref<const std::string&>();
  int target = machine_.findState(name);
  if (target >= 0) return target;
  std::vector<std::string> names;
  for (const auto& s : machine_.states_) names.push_back(s->name);
  io_.error("no state '" + name + "' in the state machine '" + machine_.name + "'" + suggest(nearestName(name, names)));
  return -1;
}

// A `state` of 0 or more receives the transitions itself; a negative one makes them global. An
// entry with a bad target is skipped and the rest are still added.
bool FsmDefinitionReader::readTransitions(const Json& in, int state) {
  if (!in.is_object()) {
    io_.error("expected an object of transitions {EVENT: STATE}");
    return false;
  }
  const std::string base = io_.path;
  bool ok = true;
  for (auto it = in.begin(); it != in.end(); ++it) {
    if (isComment(it.key())) continue;
    io_.path = pointerChild(base, it.key());
    int target = targetState(it.value());
    if (target < 0) {
      ok = false;
      continue;
    }
    if (state >= 0) machine_.addTransition(state, it.key(), target);
    else machine_.addGlobalTransition(it.key(), target);
  }
  io_.path = base;
  return ok;
}

// On failure start_ keeps its value, so `write` can still fall back to the first state.
bool FsmDefinitionReader::readStart(const Json& in) {
  int target = targetState(in);
  if (target < 0) return false;
  machine_.start_ = target;
  return true;
}

// Applies new values to existing variables, all or none. It neither adds variables nor changes
// their declared type.
bool FsmDefinitionReader::writeValues(const Json& in) {
  if (!in.is_object()) {
    io_.error("expected an object of variable values {NAME: VALUE}");
    return false;
  }
  // Read everything first, so a bad entry changes nothing.
  std::vector<std::pair<FsmVariable*, FsmVarValue>> changes;
  const std::string base = io_.path;
  bool ok = true;
  for (auto it = in.begin(); it != in.end(); ++it) {
    io_.path = pointerChild(base, it.key());
    FsmVariable* v = machine_.findVariable(it.key());
    if (!v) {
      std::vector<std::string> names;
      for (const FsmVariable& x : machine_.variables()) names.push_back(x.name);
      io_.error("the state machine '" + machine_.name + "' has no variable '" + it.key() + "'" +
                suggest(nearestName(it.key(), names)));
      ok = false;
      continue;
    }
    if (v->toJson() == it.value()) continue;  // unchanged (writes of one entry resend the others)
    FsmVarValue value;
    const FsmEnumType* enumType = v->enumType;
    // The enum type carried by the current value takes precedence over the one declared on the
    // variable.
    if (const auto* e = std::get_if<FsmEnumValue>(&v->value); e && e->type) enumType = e->type;
    // Null skips the conversion, so the variable receives a default-constructed FsmVarValue.
    if (!it.value().is_null() && !fsmValueFromJson(v->type, enumType, it.value(), io_, value)) {
      ok = false;
      continue;
    }
    changes.emplace_back(v, std::move(value));
  }
  io_.path = base;
  if (!ok) return false;
  // The stored pointers are still valid because no variable is added between the lookup and this
  // loop.
  for (auto& [v, value] : changes) v->value = std::move(value);
  return true;
}

}  // namespace exhibit
