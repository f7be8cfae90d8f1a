#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace exhibit {

// RZTools.MaterialsList: records once, at start-up, the names of its
// renderer's shared materials in slot order (an empty slot records ""). The
// record is not refreshed when the materials change later.
class MaterialsList : public Component {
 public:
  std::vector<std::string> materialNames;

  void start() override;
  // True until the names have been recorded.
  bool togle() const { return togle_; }

  static void describe(TypeBuilder<MaterialsList>& t);

 private:
  bool togle_ = true;
};

}  // namespace exhibit
