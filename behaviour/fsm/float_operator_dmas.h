#pragma once
#include <vector>

#include "engine/fsm/fsm_action.h"

namespace exhibit {

// FloatOperatorDMAS (authored as FloatOperaterDMAS): four arithmetic stages
// over float variables, run in the order 1, 2, 3, 4. Each stage applies its
// operation to its own two operands
// (first operand on the left) and writes its own result; `None` writes
// nothing. A stage never reads the previous result directly: authors chain
// stages by binding a later operand to an earlier result variable, which the
// fixed order makes work within one computation. Computes once on enter and
// finishes, or with `everyFrame` again on every update.
class FloatOperatorDMAS : public FsmAction {
 public:
  enum class Operation1 { None = 0, Add = 1, Subtract = 2, Divide = 3, Multiply = 4 };
  enum class Operation2 { None = 0, Add = 1, Subtract = 2, Divide = 3, Multiply = 4 };
  enum class Operation3 { None = 0, Add = 1, Subtract = 2, Divide = 3, Multiply = 4 };
  enum class Operation4 { None = 0, Add = 1, Subtract = 2, Divide = 3, Multiply = 4 };

  FsmFloat float1;
  FsmFloat float2;
  Operation1 operation1 = Operation1::Divide;
  FsmFloat storeResult1;
  FsmFloat float11;
  FsmFloat float12;
  Operation2 operation2 = Operation2::Multiply;
  FsmFloat storeResult2;
  FsmFloat float21;
  FsmFloat float22;
  Operation3 operation3 = Operation3::Add;
  FsmFloat storeResult3;
  FsmFloat float31;
  FsmFloat float32;
  Operation4 operation4 = Operation4::Subtract;
  FsmFloat storeResult4;
  bool everyFrame = false;

  void reset() override;
  void onEnter() override;
  void onUpdate() override;
  void DoFloatOperator1();

  static void describe(TypeBuilder<FloatOperatorDMAS>& t);
};

namespace detail {
inline const std::vector<EnumMember> kDmasOperationMembers = {
    {"None", 0}, {"Add", 1}, {"Subtract", 2}, {"Divide", 3}, {"Multiply", 4}};
}

template <>
struct EnumTraits<FloatOperatorDMAS::Operation1> {
  static inline const std::vector<EnumMember>& members = detail::kDmasOperationMembers;
};
template <>
struct EnumTraits<FloatOperatorDMAS::Operation2> {
  static inline const std::vector<EnumMember>& members = detail::kDmasOperationMembers;
};
template <>
struct EnumTraits<FloatOperatorDMAS::Operation3> {
  static inline const std::vector<EnumMember>& members = detail::kDmasOperationMembers;
};
template <>
struct EnumTraits<FloatOperatorDMAS::Operation4> {
  static inline const std::vector<EnumMember>& members = detail::kDmasOperationMembers;
};

}  // namespace exhibit
