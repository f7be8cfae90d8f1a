/*
 * Advances a counter by a step each time its state is entered and sends one of three events,
 * depending on how the new count compares with a bound.
 */
#include "behaviour/fsm/simple_loop_counter.h"

#include <cstdint>

namespace exhibit {

// The step goes back to 1, not 0, so a freshly reset action still counts.
void simpleLoopCounter::reset() {
  maxCount = FsmInt(0);
  currentCount = FsmInt(0);
  loopAdd = FsmInt(1);
  equal.clear();
  lessThan.clear();
  greaterThan.clear();
  everyFrame = false;
}

void simpleLoopCounter::onEnter() {
  // Adding as unsigned avoids signed overflow, which is undefined: 2147483647 plus 1 becomes
  // -2147483648 and then compares as below a bound of 10.
  const uint32_t sum = static_cast<uint32_t>(currentCount.value()) + static_cast<uint32_t>(loopAdd.value());
  currentCount.set(static_cast<int32_t>(sum));
  // Read back, so that a count bound to nothing compares as 0.
  const int count = currentCount.value();
  const int bound = maxCount.value();
  // With a bound of 3, a step of 1 and a count from 0, successive enters send lessThan at 1 and 2,
  // equal at 3 and greaterThan from 4 on.
  if (count == bound) sendEvent(equal);
  else if (count < bound) sendEvent(lessThan);
  else sendEvent(greaterThan);
}

std::string simpleLoopCounter::errorCheck() const {
  // One event is enough to pass; the check fails only when all three are unset.
  if (equal.isNoneOrEmpty() && lessThan.isNoneOrEmpty() && greaterThan.isNoneOrEmpty())
    return "This action requires an event!";
  return {};
}

void simpleLoopCounter::describe(TypeBuilder<simpleLoopCounter>& t) {
  using A = simpleLoopCounter;
  t.name("simpleLoopCounter").base<FsmAction>()
      .field<&A::maxCount>("maxCount")
          .about("the bound to compare with")
      .field<&A::currentCount>("currentCount")
          .about("the counter, updated in place")
      .field<&A::loopAdd>("loopAdd")
          .about("step added on every enter")
      .field<&A::equal>("equal")
          .about("sent when the counter equals the bound")
      .field<&A::lessThan>("lessThan")
          .about("sent when the counter is below the bound")
      .field<&A::greaterThan>("greaterThan")
          .about("sent when the counter is above the bound")
      .field<&A::everyFrame>("everyFrame")
          .about("repeat on every frame, default false");
}

}  // namespace exhibit
