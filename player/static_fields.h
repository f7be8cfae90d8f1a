#pragma once
#include <string>
#include <vector>

#include "engine/core/json.h"

namespace exhibit {

struct StaticFieldInfo;

// The values of every registered static field, so that each scenario starts
// from the values the process started with. (Within a scenario, statics keep
// their values across a reload, as they would in the application.)
class StaticSnapshot {
 public:
  void take();
  // Writes the taken values back; returns the names of any that could not be.
  std::vector<std::string> restore() const;

 private:
  struct Saved {
    std::string name;
    const StaticFieldInfo* field;
    Json value;
  };
  std::vector<Saved> saved_;
};

}  // namespace exhibit
