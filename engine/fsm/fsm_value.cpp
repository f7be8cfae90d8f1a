/*
 * Resolves action-field bindings to live variables and converts them to and from scene-file JSON.
 * A write sorts its input into null, a variable reference or a literal; it binds a reference
 * itself, but only reports null or a literal back for the caller to apply. A binding keeps a
 * machine handle and an index, so each read looks the variable up afresh. A machine's variables
 * must therefore exist before its actions are filled.
 */
#include "engine/fsm/fsm_value.h"

#include "engine/core/registry.h"
#include "engine/fsm/state_machine.h"

namespace exhibit {

// Null for a field not bound to a variable, a machine that is gone, or an index outside its list:
// with 3 variables, 0 to 2 pass.
FsmVariable* FsmBinding::variable() const {
  if (mode_ != Mode::Variable) return nullptr;
  auto* machine = static_cast<StateMachine*>(ObjectTable::get().find(machine_));
  if (!machine || index_ < 0 || static_cast<size_t>(index_) >= machine->variables().size()) return nullptr;
  return const_cast<FsmVariable*>(&machine->variables()[index_]);
}

namespace detail {

std::string fsmBindingKindName(FsmVarType type) { return std::string(fsmVarTypeName(type)) + " variable"; }

namespace {
const char* article(FsmVarType type) {
  return type == FsmVarType::Int || type == FsmVarType::Object || type == FsmVarType::Enum ? "an " : "a ";
}
}  // namespace

FsmBindingRead writeFsmBinding(FsmBinding& binding, FsmVarType type, const FsmEnumType* enumType, const Json& in,
                               ValueIo& io, FsmVarValue& literal) {
  if (in.is_null()) return FsmBindingRead::None;
  if (in.is_object() && in.contains("var")) {
    // Reports each unknown key before failing; {"var": "count", "_note": "x"} passes, since keys
    // starting with an underscore are skipped.
    bool ok = true;
    for (auto it = in.begin(); it != in.end(); ++it)
      if (it.key() != "var" && (it.key().empty() || it.key()[0] != '_')) {
        io.error("unknown key '" + it.key() + "' of a variable reference; expected only \"var\"");
        ok = false;
      }
    if (!ok) return FsmBindingRead::Failed;
    const Json& name = in["var"];
    if (!name.is_string()) {
      io.error("expected the variable's name as text, as in {\"var\": \"count\"}");
      return FsmBindingRead::Failed;
    }
    auto* action = dynamic_cast<FsmAction*>(io.holder);
    if (!action) {
      io.error("{\"var\": ...} names a state-machine variable, which only the fields of a state action can do");
      return FsmBindingRead::Failed;
    }
    StateMachine& machine = action->fsm();
    const std::string& wanted = name.get_ref<const std::string&>();
    int index = machine.variableIndex(wanted);
    if (index < 0) {
      std::vector<std::string> names;
      for (const FsmVariable& v : machine.variables()) names.push_back(v.name);
      std::string near = nearestName(wanted, names);
      io.error("the state machine '" + machine.name + "' has no variable '" + wanted + "'" +
               (near.empty() ? "" : "; did you mean '" + near + "'?"));
      return FsmBindingRead::Failed;
    }
    const FsmVariable& v = machine.variables()[index];
    // Types must match exactly: a Float field refuses an Int variable and does not convert it.
    if (v.type != type) {
      io.error("the variable '" + wanted + "' is " + article(v.type) + fsmVarTypeName(v.type) +
               " variable; this field takes " + article(type) + fsmVarTypeName(type) + " variable");
      return FsmBindingRead::Failed;
    }
    // Bound by position, so reordering the variables later would make this field point at another
    // one.
    binding.bindVariable(machine.handle(), index);
    return FsmBindingRead::Variable;
  }
  // For an enum field, an object goes on to fsmValueFromJson, which decides whether it is valid.
  if (in.is_object() && type != FsmVarType::Enum) {
    io.error("expected " + std::string(article(type)) + fsmVarTypeName(type) +
             " literal, a variable reference {\"var\": \"name\"}, or null for none");
    return FsmBindingRead::Failed;
  }
  if (!fsmValueFromJson(type, enumType, in, io, literal)) return FsmBindingRead::Failed;
  return FsmBindingRead::Literal;
}

void readFsmBinding(const FsmBinding& binding, const FsmVarValue& literal, Json& out) {
  switch (binding.mode()) {
    case FsmBinding::Mode::None: out = nullptr; return;
    case FsmBinding::Mode::Literal: out = fsmValueToJson(literal); return;
    case FsmBinding::Mode::Variable: {
      const FsmVariable* v = binding.variable();
      // The name comes from the live variable; once the machine is gone, the binding is written as
      // null.
      out = v ? Json{{"var", v->name}} : Json(nullptr);
      return;
    }
  }
}

}  // namespace detail
}  // namespace exhibit
