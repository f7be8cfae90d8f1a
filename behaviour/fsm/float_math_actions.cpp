/*
 * Computes powers, roots, logarithms and roundings of float variables and stores them in result
 * variables. Entering a state computes once and finishes the action, unless everyFrame keeps it
 * running so that each update computes again. The logarithm and square root actions take their
 * hooks from UnaryFloatMath and supply only a function and their description here. FloatRound
 * alone has two results, each tested and written separately.
 */
#include "behaviour/fsm/float_math_actions.h"

#include <cmath>
#include <limits>

namespace exhibit {

namespace {
constexpr float kOneThird = 0.33333334f;
}

// ---- FloatMathPow

void FloatMathPow::reset() {
  floatVariable1.clear();
  floatVariable2.clear();
  result.clear();
  everyFrame = false;
}
void FloatMathPow::onEnter() {
  DoFloatSquareRoot();
  if (!everyFrame) finish();
}
void FloatMathPow::onUpdate() { DoFloatSquareRoot(); }
// Raises to a power, whatever the name says: 2 and 3 store 8, and only an exponent of 0.5 gives a
// square root. A negative base with a fractional exponent stores NaN.
void FloatMathPow::DoFloatSquareRoot() {
  if (result.isNone()) return;
  result.set(std::pow(floatVariable1.value(), floatVariable2.value()));
}
void FloatMathPow::describe(TypeBuilder<FloatMathPow>& t) {
  t.name("FloatMathPow").category(kActionCategory).base<FsmAction>()
      .field<&FloatMathPow::floatVariable1>("floatVariable1")
          .about("the base (a float variable or constant)")
      .field<&FloatMathPow::floatVariable2>("floatVariable2")
          .about("the exponent")
      .field<&FloatMathPow::result>("result")
          .about("the variable that receives floatVariable1 to the power floatVariable2")
      .field<&FloatMathPow::everyFrame>("everyFrame")
          .about("not read by any hook");
}

// ---- KVCuberoot

void KVCuberoot::reset() {
  floatVariable1.clear();
  result.clear();
  everyFrame = false;
}
void KVCuberoot::onEnter() {
  DoFloatSquareRoot();
  if (!everyFrame) finish();
}
void KVCuberoot::onUpdate() { DoFloatSquareRoot(); }
void KVCuberoot::DoFloatSquareRoot() {
  if (result.isNone()) return;
  // Not interchangeable with std::cbrt: for -8 that gives -2, while a power with a fractional
  // exponent gives NaN.
  result.set(std::pow(floatVariable1.value(), kOneThird));
}
void KVCuberoot::describe(TypeBuilder<KVCuberoot>& t) {
  t.name("KVCuberoot").category(kActionCategory).base<FsmAction>()
      .field<&KVCuberoot::floatVariable1>("floatVariable1")
          .about("the number whose cube root is taken")
      .field<&KVCuberoot::result>("result")
          .about("the variable that receives the cube root")
      .field<&KVCuberoot::everyFrame>("everyFrame")
          .about("not read by any hook");
}

// ---- KVMathLog, KVMathLog10, KVMathSqrt

float detail::naturalLog(float v) { return std::log(v); }
// These wrappers serve as template arguments of UnaryFloatMath, which must each name a single
// function from float to float.
float detail::base10Log(float v) { return std::log10(v); }
float detail::squareRoot(float v) { return std::sqrt(v); }

void KVMathLog::describe(TypeBuilder<KVMathLog>& t) {
  describeFields(t, "KVMathLog", "the number whose natural logarithm is taken",
                 "the variable that receives the logarithm");
}
void KVMathLog10::describe(TypeBuilder<KVMathLog10>& t) {
  describeFields(t, "KVMathLog10", "the number whose base-10 logarithm is taken",
                 "the variable that receives the logarithm");
}
void KVMathSqrt::describe(TypeBuilder<KVMathSqrt>& t) {
  describeFields(t, "KVMathSqrt", "the number whose square root is taken",
                 "the variable that receives the square root");
}

// ---- FloatRound

namespace {
// Halves to even whatever rounding mode the process was left in.
float roundHalfEven(float v) {
  // Infinities and NaN go back unchanged; the difference taken below would be NaN for them.
  if (!std::isfinite(v)) return v;
  const float down = std::floor(v);
  const float diff = v - down;  // exact for floats
  if (diff < 0.5f) return down;
  if (diff > 0.5f) return down + 1.0f;
  // An exact half goes to the even neighbour: 3.5 has down 3, remainder 1, and gives 4; -2.5 has
  // down -3, remainder -1, and gives -2.
  return std::fmod(down, 2.0f) == 0.0f ? down : down + 1.0f;
}
}  // namespace

int roundHalfEvenToInt(float v) {
  // NaN has to be caught first: it fails both range tests below and would reach the cast, which is
  // undefined for it.
  if (std::isnan(v)) return 0;
  const float r = roundHalfEven(v);
  // 2^31 is exactly representable; every float below it converts safely.
  if (r >= 2147483648.0f) return std::numeric_limits<int>::max();
  // Strictly below, because -2147483648 is itself a valid int and may go through the cast.
  if (r < -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(r);
}

void FloatRound::reset() {
  floatVariable.clear();
  resultAsInt.clear();
  resultAsFloat.clear();
  everyFrame = false;
}
void FloatRound::onEnter() {
  DoFloatRound();
  if (!everyFrame) finish();
}
void FloatRound::onUpdate() { DoFloatRound(); }
void FloatRound::DoFloatRound() {
  const float v = floatVariable.value();
  // Only the int result saturates: 3e9 stores 2147483647 here but 3e9 as a float, and NaN stores 0
  // here but NaN as a float.
  if (!resultAsInt.isNone()) resultAsInt.set(roundHalfEvenToInt(v));
  if (!resultAsFloat.isNone()) resultAsFloat.set(roundHalfEven(v));
}
void FloatRound::describe(TypeBuilder<FloatRound>& t) {
  t.name("FloatRound").category(kActionCategory).base<FsmAction>()
      .field<&FloatRound::floatVariable>("floatVariable")
          .about("the number to round")
      .field<&FloatRound::resultAsInt>("resultAsInt")
          .about("the variable that receives the rounded number as an int")
      .field<&FloatRound::resultAsFloat>("resultAsFloat")
          .about("the variable that receives the rounded number as a float")
      .field<&FloatRound::everyFrame>("everyFrame")
          .about("not read by any hook");
}

}  // namespace exhibit
