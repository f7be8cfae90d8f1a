#include "behaviour/fsm/float_operator_dmas.h"

namespace exhibit {

namespace {

// One stage: the four enumerations share their values, so one routine serves
// them all. In 32-bit float arithmetic; a division by zero stores what IEEE
// gives (an infinity or NaN).
template <class Op>
void stage(const FsmFloat& first, const FsmFloat& second, Op op, FsmFloat& result) {
  const float a = first.value();
  const float b = second.value();
  switch (static_cast<int>(op)) {
    case 1: result.set(a + b); break;
    case 2: result.set(a - b); break;
    case 3: result.set(a / b); break;
    case 4: result.set(a * b); break;
    default: break;  // None, or a number outside the enumeration: nothing is written
  }
}

}  // namespace

void FloatOperatorDMAS::reset() {
  for (FsmFloat* f : {&float1, &float2, &storeResult1, &float11, &float12, &storeResult2, &float21, &float22,
                      &storeResult3, &float31, &float32, &storeResult4})
    f->clear();
  operation1 = Operation1::Divide;
  operation2 = Operation2::Multiply;
  operation3 = Operation3::Add;
  operation4 = Operation4::Subtract;
  everyFrame = false;
}

void FloatOperatorDMAS::onEnter() {
  DoFloatOperator1();
  if (!everyFrame) finish();
}

void FloatOperatorDMAS::onUpdate() { DoFloatOperator1(); }

void FloatOperatorDMAS::DoFloatOperator1() {
  // Each stage writes before the next reads, so a later operand bound to an
  // earlier result sees this computation's value.
  stage(float1, float2, operation1, storeResult1);
  stage(float11, float12, operation2, storeResult2);
  stage(float21, float22, operation3, storeResult3);
  stage(float31, float32, operation4, storeResult4);
}

void FloatOperatorDMAS::describe(TypeBuilder<FloatOperatorDMAS>& t) {
  using A = FloatOperatorDMAS;
  t.name("FloatOperaterDMAS").base<FsmAction>()
      .field<&A::float1>("float1")
          .about("first operand of the first operation (divide by default)")
      .field<&A::float2>("float2")
          .about("second operand of the first operation")
      .field<&A::operation1>("operation1")
          .about("operation of stage 1, default `Divide`")
      .field<&A::storeResult1>("storeResult1")
          .about("result of stage 1")
      .field<&A::float11>("float11")
          .about("first operand of the second operation (multiply by default)")
      .field<&A::float12>("float12")
          .about("second operand of the second operation")
      .field<&A::operation2>("operation2")
          .about("operation of stage 2, default `Multiply`")
      .field<&A::storeResult2>("storeResult2")
          .about("result of stage 2")
      .field<&A::float21>("float21")
          .about("first operand of the third operation (add by default)")
      .field<&A::float22>("float22")
          .about("second operand of the third operation")
      .field<&A::operation3>("operation3")
          .about("operation of stage 3, default `Add`")
      .field<&A::storeResult3>("storeResult3")
          .about("result of stage 3")
      .field<&A::float31>("float31")
          .about("first operand of the fourth operation (subtract by default)")
      .field<&A::float32>("float32")
          .about("second operand of the fourth operation")
      .field<&A::operation4>("operation4")
          .about("operation of stage 4, default `Subtract`")
      .field<&A::storeResult4>("storeResult4")
          .about("result of stage 4")
      .field<&A::everyFrame>("everyFrame")
          .about("repeat on every frame, default false");
}

}  // namespace exhibit
