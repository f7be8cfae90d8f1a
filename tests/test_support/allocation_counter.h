#pragma once

namespace exhibit::testing_support {

// Defined with the replacement operator new in tests/core/allocation_test.cpp.
extern long allocationCount;
extern bool countAllocations;

// Number of heap allocations made while `f` runs.
template <class F>
long countDuring(F&& f) {
  allocationCount = 0;
  countAllocations = true;
  f();
  countAllocations = false;
  return allocationCount;
}

}  // namespace exhibit::testing_support
