#include "behaviour/fsm/float_operater_dmas.h"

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

void FloatOperaterDMAS::reset() {
  for (FsmFloat* f : {&float1, &float2, &storeResult1, &float11, &float12, &storeResult2, &float21, &float22,
                      &storeResult3, &float31, &float32, &storeResult4})
    f->clear();
  operation1 = Operation1::Divide;
  operation2 = Operation2::Multiply;
  operation3 = Operation3::Add;
  operation4 = Operation4::Subtract;
  everyFrame = false;
}

void FloatOperaterDMAS::onEnter() {
  DoFloatOperator1();
  if (!everyFrame) finish();
}

void FloatOperaterDMAS::onUpdate() { DoFloatOperator1(); }

void FloatOperaterDMAS::DoFloatOperator1() {
  // Each stage writes before the next reads, so a later operand bound to an
  // earlier result sees this computation's value.
  stage(float1, float2, operation1, storeResult1);
  stage(float11, float12, operation2, storeResult2);
  stage(float21, float22, operation3, storeResult3);
  stage(float31, float32, operation4, storeResult4);
}

void FloatOperaterDMAS::describe(TypeBuilder<FloatOperaterDMAS>& t) {
  using A = FloatOperaterDMAS;
  t.name("FloatOperaterDMAS").category(kActionCategory).base<FsmAction>()
      .field<&A::float1>("float1")
      .field<&A::float2>("float2")
      .field<&A::operation1>("operation1")
      .field<&A::storeResult1>("storeResult1")
      .field<&A::float11>("float11")
      .field<&A::float12>("float12")
      .field<&A::operation2>("operation2")
      .field<&A::storeResult2>("storeResult2")
      .field<&A::float21>("float21")
      .field<&A::float22>("float22")
      .field<&A::operation3>("operation3")
      .field<&A::storeResult3>("storeResult3")
      .field<&A::float31>("float31")
      .field<&A::float32>("float32")
      .field<&A::operation4>("operation4")
      .field<&A::storeResult4>("storeResult4")
      .field<&A::everyFrame>("everyFrame");
}

}  // namespace exhibit
