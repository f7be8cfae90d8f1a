#pragma once
#include <string>

#include "engine/core/json.h"

namespace exhibit {

class StateMachine;
class ValueIo;
class Reflected;
struct TypeInfo;

// Reads a machine's authored structure (`variables`, `states`,
// `globalTransitions`, `start`) from its scene-file entry, and writes variable
// values into a running machine (a scenario's `set` of `variables.NAME`).
class FsmDefinitionReader {
 public:
  // One of the four keys, as the loader fills the component. While the scene
  // loads, the first of them reads all four from the component's entry, in an
  // order where variables come before the actions that name them; the others
  // then have nothing left to do. Afterwards only `variables` can be written,
  // and only their values.
  static bool write(StateMachine& machine, const std::string& key, const Json& value, ValueIo& io);

 private:
  FsmDefinitionReader(StateMachine& machine, ValueIo& io) : machine_(machine), io_(io) {}
  bool readKey(const std::string& key, const Json& value);
  bool readVariables(const Json& in);
  bool readStates(const Json& in);
  bool readState(int state, const Json& in);
  bool readAction(int state, const Json& in);
  bool readTransitions(const Json& in, int state);
  bool readStart(const Json& in);
  int targetState(const Json& in);
  bool writeValues(const Json& in);
  void keyError(const std::string& pointer, const std::string& message);
  bool fill(Reflected& object, const TypeInfo& type, const Json& fields);

  StateMachine& machine_;
  ValueIo& io_;
};

}  // namespace exhibit
