#pragma once
#include "engine/fsm/fsm_action.h"

namespace exhibit {

// Single-result float computations for authored state machines. Each
// computes once on enter and finishes, or with `everyFrame` computes on enter
// and again on every update. A result bound to nothing is skipped. Results
// are stored as IEEE gives them: NaN for the root or logarithm of a negative
// number, minus infinity for the logarithm of 0.

// FloatMathPow: `floatVariable1` raised to the power `floatVariable2`.
class FloatMathPow : public FsmAction {
 public:
  FsmFloat floatVariable1;
  FsmFloat floatVariable2;
  FsmFloat result;
  bool everyFrame = false;

  void reset() override;
  void onEnter() override;
  void onUpdate() override;
  void DoFloatSquareRoot();

  static void describe(TypeBuilder<FloatMathPow>& t);
};

// KVCuberoot: `floatVariable1` raised to the power 0.33333334 (the float
// nearest one third). Taken as a power, the root of a negative number is NaN.
class KVCuberoot : public FsmAction {
 public:
  FsmFloat floatVariable1;
  FsmFloat result;
  bool everyFrame = false;

  void reset() override;
  void onEnter() override;
  void onUpdate() override;
  void DoFloatSquareRoot();

  static void describe(TypeBuilder<KVCuberoot>& t);
};

// The one-input family: `floatVariable` through `Op` into `resultAsFloat`.
template <float (*Op)(float)>
class UnaryFloatMath : public FsmAction {
 public:
  FsmFloat floatVariable;
  FsmFloat resultAsFloat;
  bool everyFrame = false;

  void reset() override {
    floatVariable.clear();
    resultAsFloat.clear();
    everyFrame = false;
  }
  void onEnter() override {
    compute();
    if (!everyFrame) finish();
  }
  void onUpdate() override { compute(); }

 protected:
  void compute() {
    if (resultAsFloat.isNone()) return;
    resultAsFloat.set(Op(floatVariable.value()));
  }

  template <class C>
  static void describeFields(TypeBuilder<C>& t, const char* name, const char* inputAbout,
                             const char* resultAbout) {
    t.name(name)
        .category(kActionCategory)
        .template base<FsmAction>()
        .template field<&C::floatVariable>("floatVariable")
        .about(inputAbout)
        .template field<&C::resultAsFloat>("resultAsFloat")
        .about(resultAbout)
        .template field<&C::everyFrame>("everyFrame")
        .about("not read by any hook");
  }
};

namespace detail {
float naturalLog(float v);
float base10Log(float v);
float squareRoot(float v);
}  // namespace detail

// KVMathLog: natural logarithm.
class KVMathLog : public UnaryFloatMath<detail::naturalLog> {
 public:
  static void describe(TypeBuilder<KVMathLog>& t);
};

// KVMathLog10: base-10 logarithm.
class KVMathLog10 : public UnaryFloatMath<detail::base10Log> {
 public:
  static void describe(TypeBuilder<KVMathLog10>& t);
};

// KVMathSqrt: square root.
class KVMathSqrt : public UnaryFloatMath<detail::squareRoot> {
 public:
  static void describe(TypeBuilder<KVMathSqrt>& t);
};

// FloatRound: the nearest integer, exact halves to the even neighbour
// (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), into each bound result. The int result
// saturates at the int range; NaN gives 0.
class FloatRound : public FsmAction {
 public:
  FsmFloat floatVariable;
  FsmInt resultAsInt;
  FsmFloat resultAsFloat;
  bool everyFrame = false;

  void reset() override;
  void onEnter() override;
  void onUpdate() override;
  void DoFloatRound();

  static void describe(TypeBuilder<FloatRound>& t);
};

// The int nearest `v` with halves to even, saturated to the int range (NaN: 0).
int roundHalfEvenToInt(float v);

}  // namespace exhibit
